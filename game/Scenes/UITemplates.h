#pragma once
// The templates of game/UI: the loading screen and the popups, each named by
// its class's kTemplateName.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) "LoadingScreen", "FeedbackPopup", the power-up bar's
/// "PowerUpBar", "PowerUpBarCard", "PowerUpBarCardEmpty", "EnergyCell" and
/// "PowerupIndicatorPopup".
void RegisterUITemplates(TemplateRegistry& templates);

}  // namespace dusk::game
