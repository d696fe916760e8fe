/*
 * Prepares the application before it runs: random numbers first, then templates, scenes and
 * console commands. The game scene's builder runs only when its scene is loaded, so what matters
 * is that the templates it instantiates by name are registered by then.
 */
#include "game/Scenes/GameSetup.h"

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/Console/CensusCommands.h"
#include "game/Console/EconomyCommands.h"
#include "game/Console/HashCommands.h"
#include "game/Console/HudCommands.h"
#include "game/Console/PowerUpCommands.h"
#include "game/Console/ReportingCommands.h"
#include "game/Console/SaveCommands.h"
#include "game/Console/SoundCommands.h"
#include "game/Console/TowerCommands.h"
#include "game/Console/TownCommands.h"
#include "game/Console/TownsfolkCommands.h"
#include "game/Console/WaveCommands.h"
#include "game/Extensions/WeightedChanceExecutor.h"
#include "game/Managers/RandomManager.h"
#include "game/Scenes/CapLoadScene.h"
#include "game/Scenes/EnemyTestScene.h"
#include "game/Scenes/GameScene.h"
#include "game/Scenes/GameTemplates.h"
#include "game/Scenes/StartScene.h"

namespace dusk::game {

void SetUpGame(Application& app) {
    // A seeded or headless run must repeat: no choice of its own from the clock.
    WeightedChanceExecutor::UseSharedGenerator(app.Options().headless ||
                                               app.Options().seed.has_value());
    // Set through the class, since the game scene's builder creates its RandomManager object only
    // after this.
    RandomManager::SetRunSeed(app.Seed());
    RegisterGameTemplates(app.GetWorld().Templates());
    SceneManager& scenes = app.GetWorld().Scenes();
    StartScene::Register(scenes);
    // Gives way to a builder registered earlier under the same name, so a replacement has to be in
    // place before this call.
    GameScene::RegisterIfMissing(scenes);
    EnemyTestScene::Register(scenes);
    CapLoadScene::Register(scenes);
    SaveCommands::Register(app.GetConsole());
    EconomyCommands::Register(app.GetConsole());
    WaveCommands::Register(app.GetConsole());
    HudCommands::Register(app.GetConsole());
    TownCommands::Register(app.GetConsole());
    PowerUpCommands::Register(app.GetConsole());
    TowerCommands::Register(app.GetConsole());
    TownsfolkCommands::Register(app.GetConsole());
    // These commands, like the hash and census ones below, take the whole application and not just
    // its console.
    ReportingCommands::Register(app.GetConsole(), app);
    SoundCommands::Register(app.GetConsole());
    HashCommands::Register(app.GetConsole(), app);
    CensusCommands::Register(app.GetConsole(), app);
}

}  // namespace dusk::game
