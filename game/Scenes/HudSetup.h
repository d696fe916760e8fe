#pragma once
// The game scene's camera control and heads-up display: the camera controller
// on the main camera, and the "HUD" canvas with its bars, wallet, wave button,
// banner, threat bar and battle speed, each element wired to its component.
namespace dusk {
class World;
}

namespace dusk::game {

/// Puts PanAndZoom on the main camera, over the map's ground as background.
void AddCameraControl(World& world);
/// Builds the "HUD" canvas.
void AddHud(World& world);

}  // namespace dusk::game
