#pragma once
// The templates of game/UI: the loading screen, the heads-up display and the
// popups, each named by its class's kTemplateName.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// Registers (or replaces) "LoadingScreen", "FeedbackPopup", the HUD's templates
/// (UITemplatesHud.h), the popups' (UITemplatesPopups.h) and the power-up bar's
/// "PowerUpBar", "PowerUpBarCard", "PowerUpBarCardEmpty", "EnergyCell" and
/// "PowerupIndicatorPopup".
void RegisterUITemplates(TemplateRegistry& templates);

}  // namespace dusk::game
