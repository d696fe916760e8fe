/*
 * Drives the input service through a scripted backend and checks what the Input facade reports
 * after each world step. Events queued on the script between two steps are seen together in the
 * next one, so the order of script calls and Frame() is what each test is about. Edges, wheel
 * movement and touch deltas belong to a single frame, while held buttons and resting fingers carry
 * over. Fingers also drive mouse button 0, so the touch tests check both views.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"

using namespace dusk;

namespace {

// A world with the scripted backend; each Frame() runs one World step.
class InputTest : public ::testing::Test {
protected:
    // The script is reached through the service added to the world, so the pointer is for use only
    // while the world lives.
    void SetUp() override {
        script = &world.AddService<InputService>().AddBackend<ScriptedInput>();
    }
    void Frame() { run.Frames(1); }

    World world;
    // Must be declared after world, which it is built from.
    FixedStepRunner run{world, 1.0 / 30.0};
    ScriptedInput* script = nullptr;
};

// What button 0 should read in one frame: its level and both edges, which may all be true
// together.
struct ButtonFrame {
    bool held, down, up;
};

// The frame number only labels a failure; the values are those of the latest step.
void ExpectButton(int frame, ButtonFrame want) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    EXPECT_EQ(Input::GetMouseButton(0), want.held);
    EXPECT_EQ(Input::GetMouseButtonDown(0), want.down);
    EXPECT_EQ(Input::GetMouseButtonUp(0), want.up);
}

TEST_F(InputTest, PressHoldReleaseEdgesLastOneFrame) {
    script->Press({100, 200});
    Frame();
    ExpectButton(0, {true, true, false});
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 200}));
    Frame();
    ExpectButton(1, {true, false, false});
    script->Release();
    Frame();
    ExpectButton(2, {false, false, true});
    Frame();
    ExpectButton(3, {false, false, false});
}

// A tap shorter than a frame still reads as held for that frame, so code that polls only the level
// does not miss it.
TEST_F(InputTest, PressAndReleaseInOneFrameSetBothEdgesAndCountAsHeld) {
    script->Tap({10, 10});
    Frame();
    ExpectButton(0, {true, true, true});
    Frame();
    ExpectButton(1, {false, false, false});
}

// The level never reads as up between the two presses; only the up edge tells that the button was
// let go.
TEST_F(InputTest, ReleaseThenPressInOneFrameKeepsTheButtonDown) {
    script->Press({0, 0});
    Frame();
    script->Release();
    script->Press({5, 5});
    Frame();
    ExpectButton(1, {true, true, true});
    Frame();
    ExpectButton(2, {true, false, false});
}

// Wheel takes the vertical step first and the horizontal one second: 1 + 2 - 0.5 makes y 2.5, and
// x is 1.
TEST_F(InputTest, WheelStepsSumWithinAFrameAndReset) {
    script->Wheel(1);
    script->Wheel(2);
    script->Wheel(-0.5f, 1);
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{1, 2.5f}));
    Frame();
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{}));
}

// The two moves add {10, -5} and {20, -5} to {30, -10}. A lifted finger is still listed for one
// frame as Ended, so callers can see it go before the count drops.
TEST_F(InputTest, TouchPhasesAndDeltaAcrossFrames) {
    script->FingerDown(7, {100, 100});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    script->FingerMove(7, {110, 95});
    script->FingerMove(7, {130, 90});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, -10}))
        << "summed over the frame's moves";

    script->FingerUp(7);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// A touch has one phase per frame, so its end waits for the next step. The button can show both
// edges at once and has no such delay.
TEST_F(InputTest, FingerThatBeginsAndEndsInOneFrameEndsInTheNext) {
    script->FingerDown(1, {50, 50});
    script->FingerUp(1);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    ExpectButton(0, {true, true, true});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The button belongs to the finger that pressed it. When that one lifts, the button goes up
// although finger 2 is still down, and lifting finger 2 later gives no second up edge.
TEST_F(InputTest, FirstFingerDrivesThePrimaryButtonOthersDoNot) {
    script->FingerDown(1, {10, 10});
    Frame();
    ExpectButton(0, {true, true, false});
    script->FingerDown(2, {300, 300});
    script->FingerMove(1, {20, 30});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::MousePosition(), (Vector2{20, 30})) << "the pointer follows the first finger";
    ExpectButton(1, {true, false, false});

    script->FingerUp(1);
    Frame();
    ExpectButton(2, {false, false, true});
    // The second finger alone does not take over the button.
    Frame();
    ExpectButton(3, {false, false, false});
    EXPECT_EQ(Input::TouchCount(), 1);
    script->FingerUp(2);
    Frame();
    ExpectButton(4, {false, false, false});
}

// For the button a cancelled finger counts as a release; only the touch phase tells the two apart.
TEST_F(InputTest, CanceledFingerReportsCanceledAndReleasesTheButton) {
    script->FingerDown(3, {1, 1});
    Frame();
    script->FingerCancel(3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, MouseNeverCreatesTouches) {
    script->Press({1, 1});
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// The effect shows in the step after the call. The finger ends as Canceled rather than Ended, so
// it does not look like a completed touch.
TEST_F(InputTest, ReleaseAllEndsHeldButtonsAndFingers) {
    script->Press({1, 1});
    script->FingerDown(4, {2, 2});
    Frame();
    world.GetService<InputService>()->ReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

// Uses a bare world because the fixture would add the service. An index without a touch gives
// fingerId -1 instead of failing.
TEST(InputFacade, NeutralWithoutAServiceAndOutOfRangeTouch) {
    World world;
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, -1);
    EXPECT_FALSE(Input::GetMouseButtonDown(7)) << "unknown buttons read as up";
}

}  // namespace
