#include "game/Scenes/GameScene.h"

#include "engine/core/World.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/RandomManager.h"
#include "game/Managers/TranslatorManager.h"
#include "game/Scenes/EconomySetup.h"
#include "game/Scenes/EnemySetup.h"
#include "game/Scenes/TowerTemplates.h"
#include "game/Scenes/TownSetup.h"

namespace dusk::game {

void GameScene::RegisterIfMissing(SceneManager& scenes) {
    if (scenes.IsRegistered(kName)) return;
    scenes.Register(kName, [](Scene&) {
        World& world = World::Current();
        AddTown(world);
        AddEnemies(world);
        // One object each: a duplicate manager destroys its whole object, never a neighbour.
        auto& pool = world.CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
        world.CreateObject("RandomManager").AddComponent<RandomManager>();
        world.CreateObject("TranslatorManager").AddComponent<TranslatorManager>();
        AddEconomyManagers(world);
        // The wave manager comes with the enemies (AddEnemies).
        AddTowerEffects(world, pool);
    });
}

}  // namespace dusk::game
