#pragma once
// The town in the game scene: the main camera, the map (ground, town square,
// scenery), the navigation grid, the spot grid, the building and worker
// managers with their containers, and the canvas the build menus float on.
namespace dusk {
class World;
}

namespace dusk::game {

/// Builds the town's objects as roots of the scene being built.
void AddTown(World& world);

}  // namespace dusk::game
