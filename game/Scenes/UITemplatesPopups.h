#pragma once
// The popups' templates, part of the game/UI templates.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) "RewardMenuPopup" and "RewardPopup"; each builds its popup hidden.
void RegisterPopupTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
