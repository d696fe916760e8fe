/*
 * Fills the game scene's world when the scene manager runs the registered builder, which works on
 * World::Current() and not on the Scene it is given. The order of calls carries data: the pool
 * must exist before the tower effects and power-ups that receive it, and the popup manager before
 * its popups. Camera control and popups look up objects by name, so the ground and the wave
 * manager have to be there first.
 */
#include "game/Scenes/GameScene.h"

#include "engine/app/StartupTimeline.h"
#include "engine/core/World.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/PopupManager.h"
#include "game/Managers/RandomManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/TranslatorManager.h"
#include "game/Scenes/EconomySetup.h"
#include "game/Scenes/EnemySetup.h"
#include "game/Scenes/HudSetup.h"
#include "game/Scenes/PopupSetup.h"
#include "game/Scenes/PowerupTemplates.h"
#include "game/Scenes/TowerTemplates.h"
#include "game/Scenes/TownSetup.h"
#include "game/Scenes/TownsfolkSetup.h"

namespace dusk::game {

void GameScene::RegisterIfMissing(SceneManager& scenes) {
    // A builder already registered under this name stays in force, so a second call changes
    // nothing.
    if (scenes.IsRegistered(kName)) return;
    scenes.Register(kName, [](Scene&) {
        World& world = World::Current();
        AddTown(world);
        AddEnemies(world);
        AddTownsfolk(world);
        // One object each: a duplicate manager destroys its whole object, never a neighbour.
        auto& pool = world.CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
        world.CreateObject("RandomManager").AddComponent<RandomManager>();
        world.CreateObject("TranslatorManager").AddComponent<TranslatorManager>();
        world.CreateObject("SoundManager").AddComponent<SoundManager>();
        AddEconomyManagers(world);
        AddTowerEffects(world, pool);
        AddPowerUps(world, pool);
        auto& popups = world.CreateObject("PopupManager").AddComponent<PopupManager>();
        AddCameraControl(world);
        AddHud(world);
        AddPopups(world, popups);
        StartupTimeline::Mark("game scene");
    });
}

}  // namespace dusk::game
