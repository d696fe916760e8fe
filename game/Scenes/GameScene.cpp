#include "game/Scenes/GameScene.h"

#include "engine/core/World.h"
#include "game/Characters/WorkerManager.h"
#include "game/Scenes/EconomySetup.h"

namespace dusk::game {

void GameScene::RegisterIfMissing(SceneManager& scenes) {
    if (scenes.IsRegistered(kName)) return;
    scenes.Register(kName, [](Scene&) {
        World& world = World::Current();
        world.CreateObject("WorkerManager").AddComponent<WorkerManager>();
        AddEconomyManagers(world.CreateObject("Managers"));
    });
}

}  // namespace dusk::game
