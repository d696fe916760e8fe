#include "game/Scenes/EconomySetup.h"

#include "engine/core/World.h"
#include "game/Managers/ExperienceManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/UpgradeManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

void AddEconomyManagers(World& world) {
    // One object each: a duplicate manager destroys its whole object, never a neighbour.
    World::Batch batch(world);
    world.CreateObject("UpgradeManager").AddComponent<UpgradeManager>();
    world.CreateObject("WalletManager").AddComponent<WalletManager>();
    world.CreateObject("ExperienceManager").AddComponent<ExperienceManager>();
    world.CreateObject("QuestManager").AddComponent<QuestManager>();
    world.CreateObject("GameManager").AddComponent<GameManager>();
}

}  // namespace dusk::game
