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
        // One object each: a duplicate manager destroys its whole object, never a neighbour.
        world.CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
        world.CreateObject("RandomManager").AddComponent<RandomManager>();
        world.CreateObject("TranslatorManager").AddComponent<TranslatorManager>();
        world.CreateObject("SoundManager").AddComponent<SoundManager>();
        AddEconomyManagers(world);
    });
}

}  // namespace dusk::game
