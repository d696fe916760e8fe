#pragma once
// The templates of game/UI: the loading screen and the popups, each named by
// its class's kTemplateName.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) "LoadingScreen" and "FeedbackPopup".
void RegisterUITemplates(TemplateRegistry& templates);

}  // namespace dusk::game
