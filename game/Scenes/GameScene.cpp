#include "game/Scenes/GameScene.h"

#include "engine/core/Log.h"

namespace dusk::game {

void GameScene::RegisterIfMissing(SceneManager& scenes) {
    if (scenes.IsRegistered(kName)) return;
    Log::Info("Scene", "{} has no builder yet; loading it empty", kName);
    scenes.Register(kName, [](Scene&) {});
}

}  // namespace dusk::game
