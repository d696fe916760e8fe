/*
 * Registers the two reward popups under their class names; each builder just passes the new root
 * object to the popup's own Build, which creates the content.
 */
#include "game/Scenes/UITemplatesPopups.h"

#include "engine/core/TemplateRegistry.h"
#include "game/UI/UIPopupReward.h"
#include "game/UI/UIPopupRewardMenu.h"

namespace dusk::game {

void RegisterPopupTemplates(TemplateRegistry& templates) {
    templates.Register(UIPopupRewardMenu::kTemplateName,
                       [](GameObject& root) { UIPopupRewardMenu::Build(root); });
    templates.Register(UIPopupReward::kTemplateName,
                       [](GameObject& root) { UIPopupReward::Build(root); });
}

}  // namespace dusk::game
