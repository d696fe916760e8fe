#pragma once
// Puts the zombies into a World: the tree tasks and asset folders they need,
// their templates, the enemy manager and the wave manager.
namespace dusk {
class World;
}

namespace dusk::game {

/// Registers the zombie tasks and templates (once per World) and points the tree and
/// controller libraries at the assets folder.
void RegisterEnemies(World& world);
/// RegisterEnemies, then the objects "EnemyManager" (with its "Enemies" container) and
/// "WaveManager" in the scene being built.
void AddEnemies(World& world);

}  // namespace dusk::game
