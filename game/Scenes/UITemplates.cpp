/*
 * Fills a TemplateRegistry with pairs of a template name and a builder function. Nothing is built
 * at this point: each builder receives the root object of an instance and hands it to the static
 * build function of the class that owns the name. The HUD and the popups add their own pairs
 * through the two calls at the end, so a single call to RegisterUITemplates covers them all.
 */
#include "game/Scenes/UITemplates.h"

#include "engine/core/TemplateRegistry.h"
#include "game/Scenes/UITemplatesHud.h"
#include "game/Scenes/UITemplatesPopups.h"
#include "game/UI/LoadingScreen.h"
#include "game/UI/PowerUpBarCard.h"
#include "game/UI/UIPopupFeedback.h"
#include "game/UI/UIPopupPowerupIndicator.h"
#include "game/UI/UIPowerUpBar.h"

namespace dusk::game {

void RegisterUITemplates(TemplateRegistry& templates) {
    templates.Register(LoadingScreen::kTemplateName,
                       [](GameObject& root) { LoadingScreen::Build(root); });
    templates.Register(UIPopupFeedback::kTemplateName,
                       [](GameObject& root) { UIPopupFeedback::Build(root); });
    // The in-run power-up bar, its cards and cells, and the power-up introduction.
    templates.Register(UIPowerUpBar::kTemplateName,
                       [](GameObject& root) { UIPowerUpBar::Build(root); });
    templates.Register(PowerUpBarCard::kTemplateName,
                       [](GameObject& root) { PowerUpBarCard::Build(root); });
    // Passed without a lambda, so BuildEmptyCard itself has to keep a signature the registry
    // accepts as a builder.
    templates.Register(UIPowerUpBar::kEmptyCardTemplate, UIPowerUpBar::BuildEmptyCard);
    templates.Register(UIPowerUpBar::kEnergyCellTemplate,
                       [](GameObject& root) { UIPowerUpBar::BuildEnergyCell(root); });
    templates.Register(UIPopupPowerupIndicator::kTemplateName,
                       [](GameObject& root) { UIPopupPowerupIndicator::Build(root); });
    RegisterHudTemplates(templates);
    RegisterPopupTemplates(templates);
}

}  // namespace dusk::game
