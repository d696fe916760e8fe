/*
 * Tests when routines resume and what ends them, using frames of a fixed 0.1 seconds so that waits
 * can be counted in frames. Host's routines note the frame number each time they get going, and
 * the tests compare those numbers with the frame they started in. The rest covers stopping through
 * handles, deactivation and destruction, and waiting on conditions, operations and other routines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"

using namespace dusk;

namespace {

class Host : public Component {
public:
    std::vector<int> resumedAt;  // frame numbers
    bool finished = false;

    Routine WaitScaled(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedAt.push_back(Time::FrameCount());
        finished = true;
    }
    Routine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedAt.push_back(Time::FrameCount());
    }
    // Logs before it waits, so StartRoutine itself adds the first entry and each frame after it
    // adds one more.
    Routine Ticker() {
        for (;;) {
            resumedAt.push_back(Time::FrameCount());
            co_await NextFrame{};
        }
    }
    // Logs the frame as a negative number to tell its own entry from that of the inner routine.
    Routine Outer() {
        co_await WaitScaled(0.2f);
        resumedAt.push_back(-Time::FrameCount());
    }
};

struct RoutineTest : ::testing::Test {
    World world;
    FixedStepRunner run{world, 0.1};
    // Comes after world because its initialiser creates the object there.
    Host& host = world.CreateObject("host").AddComponent<Host>();
};

// Scaled time per frame is 0.1 times the scale, rounded up to whole frames: 0.25 s takes 3 frames,
// 0.3 s at double speed takes 2, and 1 s at half speed takes 20. Even a wait of zero costs one
// frame.
TEST_F(RoutineTest, ScaledWaitResumesInFirstFrameAtOrPastItsTime) {
    // Cases: seconds to wait, time scale, frames after the start frame.
    struct Case {
        float seconds;
        float scale;
        int frames;
    } cases[] = {{0.0f, 1, 1}, {0.1f, 1, 1}, {0.25f, 1, 3},
                 {0.3f, 1, 3}, {0.3f, 2, 2}, {1.0f, 0.5f, 20}};
    for (const Case& c : cases) {
        host.resumedAt.clear();
        Time::SetTimeScale(c.scale);
        run.Frames(1);
        int startFrame = Time::FrameCount();
        host.StartRoutine(host.WaitScaled(c.seconds));
        // Stops one frame short to prove the wait has not ended early; the single frame below must
        // then end it.
        run.Frames(c.frames - 1);
        EXPECT_TRUE(host.resumedAt.empty()) << c.seconds << "s at x" << c.scale << " resumed early";
        run.Frames(1);
        ASSERT_EQ(host.resumedAt.size(), 1u) << c.seconds << "s at x" << c.scale;
        EXPECT_EQ(host.resumedAt[0], startFrame + c.frames);
    }
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    // At scale zero scaled time stands still, so only a realtime wait can finish.
    Time::SetTimeScale(0.0f);
    int start = Time::FrameCount();
    host.StartRoutine(host.WaitReal(0.3f));
    run.Frames(3);
    ASSERT_EQ(host.resumedAt.size(), 1u);
    EXPECT_EQ(host.resumedAt[0], start + 3);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    host.StartRoutine(host.Ticker());
    run.Frames(2);
    host.SetEnabled(false);
    run.Frames(2);
    // One entry from the start, two from the first frames and two with the component disabled make
    // five.
    EXPECT_EQ(host.resumedAt.size(), 5u) << "still ticking while only the component is disabled";
    host.GetGameObject().SetActive(false);
    run.Frames(3);
    EXPECT_EQ(host.resumedAt.size(), 5u);
    host.GetGameObject().SetActive(true);
    run.Frames(3);
    EXPECT_EQ(host.resumedAt.size(), 5u) << "a stopped routine never comes back";
}

TEST_F(RoutineTest, DeactivatingAnAncestorStopsTheRoutinesBelowIt) {
    GameObject& root = world.CreateObject("root");
    host.GetGameObject().SetParent(&root);
    host.StartRoutine(host.Ticker());
    run.Frames(1);
    root.SetActive(false);
    // Reactivating before any frame runs does not save the routine: deactivation has already ended
    // it, leaving the entry from the start and one from the frame.
    root.SetActive(true);
    run.Frames(2);
    EXPECT_EQ(host.resumedAt.size(), 2u);
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StartRefusedOnInactiveObject) {
    host.GetGameObject().SetActive(false);
    RoutineHandle h = host.StartRoutine(host.Ticker());
    EXPECT_FALSE(h);
    // Ticker logs before its first wait, so an empty list shows that a refused routine does not
    // run even its first step.
    EXPECT_TRUE(host.resumedAt.empty());
}

TEST_F(RoutineTest, DestroyEndsRoutinesAndStopOneLeavesOthers) {
    RoutineHandle a = host.StartRoutine(host.Ticker());
    RoutineHandle b = host.StartRoutine(host.WaitScaled(10));
    host.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    // The ten-second wait is far from over, so only the destruction can have ended b.
    world.Destroy(&host.GetGameObject());
    run.Frames(1);
    EXPECT_FALSE(b.IsRunning());
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitsAnotherRoutineUntilItEnds) {
    int start = Time::FrameCount();
    host.StartRoutine(host.Outer());
    run.Frames(3);
    ASSERT_EQ(host.resumedAt.size(), 2u);
    // The inner wait of 0.2 s ends after 2 frames, and the outer routine goes on in the third.
    EXPECT_EQ(host.resumedAt[0], start + 2);
    EXPECT_EQ(host.resumedAt[1], -(start + 3)) << "the outer routine resumes the frame after";
}

TEST_F(RoutineTest, AwaitsConditionsAndAsyncOperations) {
    struct Waiter : Component {
        bool flag = false;
        int stage = 0;
        std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
        Routine Run() {
            // The condition reads the member through this, so a change made from outside is
            // noticed in the next frame.
            co_await WaitUntil{[this] { return flag; }};
            stage = 1;
            co_await op;
            stage = 2;
        }
    };
    auto& w = world.CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Run());
    run.Frames(3);
    EXPECT_EQ(w.stage, 0);
    w.flag = true;
    run.Frames(1);
    EXPECT_EQ(w.stage, 1);
    // The operation is not complete yet, so further frames leave the stage where it is.
    run.Frames(2);
    EXPECT_EQ(w.stage, 1);
    w.op->Complete();
    run.Frames(1);
    EXPECT_EQ(w.stage, 2);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            co_await NextFrame{};
            // The object is switched off while its own routine is still executing. The routine
            // gets as far as the next wait and is not resumed from there.
            GetGameObject().SetActive(false);
            co_await NextFrame{};
            ++after;
        }
    };
    auto& s = world.CreateObject("s").AddComponent<SelfStopper>();
    RoutineHandle h = s.StartRoutine(s.Run());
    run.Frames(4);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(s.after, 0);
}

TEST(TimeState, ScaledFrameTimeIsCappedThenScaled) {
    World world;
    Time::SetTimeScale(2.0f);
    world.Step(1.0);  // a long hitch
    // The one-second step is cut to a third of a second and then doubled. Scaling before the cut
    // would give one third; real time keeps the full second.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 2.0f / 3.0f);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.0);
    EXPECT_EQ(Time::FrameCount(), 1);
}

}  // namespace
