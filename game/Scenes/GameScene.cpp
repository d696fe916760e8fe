#include "game/Scenes/GameScene.h"

#include "engine/core/World.h"
#include "game/Characters/WorkerManager.h"

namespace dusk::game {

void GameScene::RegisterIfMissing(SceneManager& scenes) {
    if (scenes.IsRegistered(kName)) return;
    scenes.Register(kName, [](Scene&) {
        World& world = World::Current();
        world.CreateObject("WorkerManager").AddComponent<WorkerManager>();
    });
}

}  // namespace dusk::game
