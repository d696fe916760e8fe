// The game's executable: the engine's application with the game's scenes.
#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "game/Console/ReportingCommands.h"
#include "game/Data/DataManager.h"
#include "game/Scenes/GameScene.h"
#include "game/Scenes/StartScene.h"

int main(int argc, char** argv) {
    dusk::ApplicationOptions defaults;
    defaults.version = DUSKTOWN_VERSION;
    defaults.startScene = dusk::game::StartScene::kName;
    return dusk::Application::Main(argc, argv, defaults, [](dusk::Application& app) {
        dusk::SceneManager& scenes = app.GetWorld().Scenes();
        dusk::game::StartScene::Register(scenes);
        dusk::game::GameScene::RegisterIfMissing(scenes);
        dusk::game::DataManager::RegisterConsoleCommands(app.GetConsole());
        dusk::game::ReportingCommands::Register(app.GetConsole(), app);
    });
}
