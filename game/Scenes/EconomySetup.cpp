#include "game/Scenes/EconomySetup.h"

#include "engine/core/World.h"
#include "game/Managers/ExperienceManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/UpgradeManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

void AddEconomyManagers(GameObject& root) {
    // One object each: a duplicate manager destroys its whole object, never a neighbour.
    World& world = root.GetWorld();
    World::Batch batch(world);
    world.CreateObject("UpgradeManager", &root).AddComponent<UpgradeManager>();
    world.CreateObject("WalletManager", &root).AddComponent<WalletManager>();
    world.CreateObject("ExperienceManager", &root).AddComponent<ExperienceManager>();
    world.CreateObject("QuestManager", &root).AddComponent<QuestManager>();
    world.CreateObject("GameManager", &root).AddComponent<GameManager>();
}

}  // namespace dusk::game
