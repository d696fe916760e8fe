#include "game/Scenes/GameScene.h"

#include "engine/core/World.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/RandomManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/TranslatorManager.h"
#include "game/Scenes/EconomySetup.h"
#include "game/Scenes/TownSetup.h"

namespace dusk::game {

void GameScene::RegisterIfMissing(SceneManager& scenes) {
    if (scenes.IsRegistered(kName)) return;
    scenes.Register(kName, [](Scene&) {
        World& world = World::Current();
        AddTown(world);
        world.CreateObject("SoundManager").AddComponent<SoundManager>();
        GameObject& managers = world.CreateObject("Managers");
        managers.AddComponent<ObjectPoolManager>();
        managers.AddComponent<RandomManager>();
        managers.AddComponent<TranslatorManager>();
        AddEconomyManagers(managers);
    });
}

}  // namespace dusk::game
