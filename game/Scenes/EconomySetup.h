#pragma once
// The economy's managers in the game scene: upgrades, wallet, experience,
// quests and the game manager (idle income, rating prompt, daily watcher).
namespace dusk {
class GameObject;
}

namespace dusk::game {

/// Adds one child object per economy manager under `root`, named after the manager.
void AddEconomyManagers(GameObject& root);

}  // namespace dusk::game
