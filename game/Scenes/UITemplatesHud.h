#pragma once
// The heads-up display's templates, part of the game/UI templates.
namespace dusk {
class TemplateRegistry;
}

namespace dusk::game {

/// The "HUD" canvas: every part below, instantiated in drawing order and named as its template.
inline constexpr const char* kHudTemplateName = "HUD";

/// Registers (or replaces) "HUD" and its parts, each named by its class's kTemplateName:
/// "TopBar", "Wallet", "ThreatContainer", "StartEndWave", "TimeSpeed", "WaveContainer",
/// "BottomBar".
void RegisterHudTemplates(TemplateRegistry& templates);

}  // namespace dusk::game
