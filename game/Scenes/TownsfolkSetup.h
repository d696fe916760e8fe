#pragma once
// Puts the townsfolk into the game scene: the trees' tasks, the templates, the
// loot manager with the zombies' loot hooks, and the town's workers.
namespace dusk {
class World;
}

namespace dusk::game {

/// Tasks, variable types and templates, once per World; call before a farmer or
/// worker is made.
void RegisterTownsfolk(World& world);
/// RegisterTownsfolk, the loot manager, the workers' idle spot and the workers.
/// After AddTown and AddEnemies.
void AddTownsfolk(World& world);

}  // namespace dusk::game
