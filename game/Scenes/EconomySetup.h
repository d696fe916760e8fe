#pragma once
// The economy's managers in the game scene: upgrades, wallet, experience,
// quests and the game manager (idle income, rating prompt, daily watcher).
namespace dusk {
class World;
}

namespace dusk::game {

/// Adds one root object per economy manager, named after the manager, to the
/// scene being built (or the active scene).
void AddEconomyManagers(World& world);

}  // namespace dusk::game
