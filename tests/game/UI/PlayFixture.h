#pragma once
// The real game scene (town, economy, waves, camera, HUD, popups) on a headless
// 1080×1920 screen with scripted input, started on the test's own document and
// save, stepped on a fixed frame.
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiEventSystem.h"
#include "game/Managers/PopupManager.h"
#include "game/Scenes/GameScene.h"
#include "game/UI/PanAndZoom.h"
#include "tests/game/Buildings/TownFixture.h"

namespace play_test {

using namespace town_test;

class PlayTest : public TownTest {
protected:
    ScriptedInput* input = nullptr;

    void StartPlay(double frameSeconds = 0.1, int seed = 7) {
        Random::InitState(seed);
        world = std::make_unique<World>();
        world->AddService<RenderService>(std::make_unique<NullRenderer>(SizeI{1080, 1920}),
                                         std::string(DUSKTOWN_TEST_ASSETS));
        input = &world->AddService<InputService>().AddBackend<ScriptedInput>();
        world->AddService<UiEventSystem>();
        GameScene::RegisterIfMissing(world->Scenes());
        LoadGame(frameSeconds);
        if (HasFatalFailure()) return;
        run->Seconds(1.0);
        ASSERT_TRUE(PanAndZoom::Instance);
        ASSERT_TRUE(PopupManager::Instance);
    }

    PanAndZoom& View() { return *PanAndZoom::Instance; }
    Camera& Cam() { return *View().cam; }
    Vector3 CameraAt() { return View().GetGameObject().transform.Position(); }
    /// The screen point (pixels) of a map point.
    Vector2 ScreenOf(Vector3 world) {
        const Vector3 s = Cam().WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Frames(int n) { run->Frames(n); }
};

}  // namespace play_test
