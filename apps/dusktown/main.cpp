// The game's executable: the engine's application with the game's scenes.
#include "engine/app/Application.h"
#include "game/Scenes/CapLoadScene.h"
#include "game/Scenes/GameSetup.h"
#include "game/Scenes/StartScene.h"

int main(int argc, char** argv) {
    dusk::ApplicationOptions defaults;
    defaults.version = DUSKTOWN_VERSION;
    defaults.startScene = dusk::game::StartScene::kName;
    defaults.capLoadScene = dusk::game::CapLoadScene::kName;
    return dusk::Application::Main(argc, argv, defaults, dusk::game::SetUpGame);
}
