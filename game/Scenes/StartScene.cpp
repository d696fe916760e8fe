#include "game/Scenes/StartScene.h"

#include "engine/core/World.h"
#include "game/Data/DataManager.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Scenes/GameTemplates.h"
#include "game/UI/LoadingScreen.h"

namespace dusk::game {

void StartScene::Register(SceneManager& scenes) {
    scenes.Register(kName, [](Scene&) {
        World& world = World::Current();

        // Managers that persist for the whole run (DataManager, AnalyticsManager)
        // are created here, before the loading screen.
        world.CreateObject("DataManager").AddComponent<DataManager>();
        world.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();

        RegisterGameTemplates(world.Templates());
        // Named as the template, as the console and the tests find it.
        if (GameObject* loader = world.Instantiate(LoadingScreen::kTemplateName))
            loader->SetName(LoadingScreen::kTemplateName);
    });
}

}  // namespace dusk::game
