#pragma once
// The game scene's camera control and heads-up display: the camera controller
// on the main camera, and the "HUD" canvas made from its template
// (UITemplatesHud).
namespace dusk {
class World;
}

namespace dusk::game {

/// Puts PanAndZoom on the main camera, over the map's ground as background.
void AddCameraControl(World& world);
/// Instantiates the "HUD" canvas, named as its template.
void AddHud(World& world);

}  // namespace dusk::game
