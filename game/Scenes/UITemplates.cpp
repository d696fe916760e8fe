#include "game/Scenes/UITemplates.h"

#include "engine/core/TemplateRegistry.h"
#include "game/Scenes/UITemplatesHud.h"
#include "game/Scenes/UITemplatesPopups.h"
#include "game/UI/LoadingScreen.h"
#include "game/UI/UIPopupFeedback.h"

namespace dusk::game {

void RegisterUITemplates(TemplateRegistry& templates) {
    templates.Register(LoadingScreen::kTemplateName,
                       [](GameObject& root) { LoadingScreen::Build(root); });
    templates.Register(UIPopupFeedback::kTemplateName,
                       [](GameObject& root) { UIPopupFeedback::Build(root); });
    RegisterHudTemplates(templates);
    RegisterPopupTemplates(templates);
}

}  // namespace dusk::game
