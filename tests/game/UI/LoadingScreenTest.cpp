/*
 * Builds a loading screen in a bare world and follows it from shown, through the fade that the
 * scene's ready event starts, to hidden. The fade must run on unscaled time, and a disabled screen
 * must not react to the event.
 */
#include <gtest/gtest.h>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/UI/LoadingScreen.h"

using namespace dusk;
using namespace dusk::game;

namespace {

TEST(LoadingScreen, ClosesWhenTheTownIsReadyAndFadesOnRealTime) {
    World world;
    FixedStepRunner run(world, 0.1);
    LoadingScreen& screen = LoadingScreen::Build(world.CreateObject("LoadingScreen"));
    run.Frames(2);
    EXPECT_FALSE(screen.IsHidden());
    EventBroker::ExecuteEvent(Events::SceneInited);
    EXPECT_TRUE(screen.IsClosing());
    EXPECT_FLOAT_EQ(screen.Progress(), 1.0f);
    auto* veil = world.Find("LoadingScreen/Canvas")->GetComponent<CanvasGroup>();
    EXPECT_FALSE(veil->blocksRaycasts) << "the town takes the pointer while the screen fades";
    Time::SetTimeScale(0.0f);  // a paused game still lets the screen go
    // Five frames are 0.5 s of real time. With the time scale at 0, a fade on game time would
    // never advance.
    run.Frames(5);
    EXPECT_TRUE(screen.IsHidden());
    EXPECT_FALSE(screen.IsClosing());

    // Hidden screens stay subscribed only while enabled: a disabled one ignores the event.
    screen.Show();
    EXPECT_TRUE(veil->blocksRaycasts);
    // The screen was shown again first, so it could close if the event reached it.
    screen.SetEnabled(false);
    EventBroker::ExecuteEvent(Events::SceneInited);
    EXPECT_FALSE(screen.IsClosing());
}

}  // namespace
