/*
 * Checks which transition an animator takes and when, from parameter conditions, triggers, exit
 * times and direct jumps with Play. A table covers single conditions with one Advance out of Idle,
 * and the other tests follow triggers and left-over time over several calls. A condition that
 * holds is acted on at the start of an Advance and the step then runs in the new state, so a step
 * of zero changes state without spending time.
 */
#include <functional>

#include "tests/engine/animation/AnimatorFixture.h"

using namespace dusk;
using namespace dusk::test;

namespace {

struct ConditionCase {
    const char* name;
    std::function<void(Animator&)> set;
    const char* state;  // after one advance from Idle
};

class ConditionTest : public AnimatorFixture,
                      public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TakesTheTransitionWhoseConditionsHold) {
    Animator& a = Make(Controller(kZombieController));
    // Settles the animator in Idle first, so a change seen later comes from the parameters that
    // set writes.
    a.Advance(0.1f);
    ASSERT_EQ(State(a), "Idle");
    GetParam().set(a);
    a.Advance(0.1f);
    EXPECT_EQ(State(a), GetParam().state);
}

// The comparison in "Speed > 2" is strict, so 2.0 stays in Idle and 2.5 leaves it. In the last
// case both Idle to Walk and Any to Die could be taken, and the one from Any wins.
INSTANTIATE_TEST_SUITE_P(
    Table, ConditionTest,
    ::testing::Values(
        ConditionCase{"Nothing", [](Animator&) {}, "Idle"},
        ConditionCase{"BoolTrue", [](Animator& a) { a.SetBool("Walk", true); }, "Walk"},
        ConditionCase{"FloatAbove", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
        ConditionCase{"FloatAtTheThresholdIsNotAbove",
                      [](Animator& a) { a.SetFloat("Speed", 2.0f); }, "Idle"},
        ConditionCase{"IntEquals", [](Animator& a) { a.SetInteger("Mode", 3); }, "Fast"},
        ConditionCase{"IntDiffers", [](Animator& a) { a.SetInteger("Mode", 2); }, "Idle"},
        ConditionCase{"Trigger", [](Animator& a) { a.SetTrigger("Hit"); }, "Hit"},
        ConditionCase{"AnyStateComesFirst",
                      [](Animator& a) {
                          a.SetBool("Walk", true);
                          a.SetBool(Animator::StringToHash("Death"), true);
                      },
                      "Die"}),
    [](const auto& p) { return std::string(p.param.name); });

class TransitionTest : public AnimatorFixture {};

TEST_F(TransitionTest, ATriggerIsUsedUpByTheTransitionItLetsThrough) {
    Animator& a = Make(Controller(kZombieController));
    a.SetTrigger("Hit");
    a.SetTrigger("Hit");  // set twice before use: still one hit
    a.Advance(0.1f);
    EXPECT_EQ(State(a), "Hit");
    EXPECT_FALSE(a.IsTriggerSet(Animator::StringToHash("Hit")));
    // 0.1 + 0.3 s is more than the 0.3 s clip, so the exit time of 1.0 is reached and the animator
    // returns to Idle.
    a.Advance(0.3f);
    EXPECT_EQ(State(a), "Idle") << "the hit reaction ends at its exit time";
    // If the trigger had counted both calls, this step would lead back to Hit.
    a.Advance(0.1f);
    EXPECT_EQ(State(a), "Idle");
}

TEST_F(TransitionTest, ATriggerSetDuringItsOwnStateWaitsForATransitionThatCanUseIt) {
    Animator& a = Make(Controller(kZombieController));
    a.SetTrigger("Hit");
    a.Advance(0.1f);
    a.SetTrigger("Hit");  // any-state → Hit does not re-enter Hit
    a.Advance(0.1f);
    EXPECT_EQ(State(a), "Hit");
    // 0.2 s of a 0.3 s clip. Entering Hit a second time would have started it again and shown 0.1
    // / 0.3.
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.2f / 0.3f, 1e-5f);
    a.Advance(0.2f);  // back to Idle, and the waiting trigger takes it to Hit again
    // With this extra step the result is the same whether the trigger is used in the rest of the
    // step above or at the start of this one.
    a.Advance(0.01f);
    EXPECT_EQ(State(a), "Hit");
    EXPECT_EQ(log->entered, (std::vector<std::string>{"Idle", "Hit", "Idle", "Hit"}));
}

TEST_F(TransitionTest, AnExitTimeInsideAFrameHandsTheRestOfTheFrameToTheNextState) {
    Animator& a = Make(Controller(kZombieController));
    a.SetTrigger("Hit");
    // Enters Hit at time zero, so the next step leaves exactly 0.05 s of its 0.3 s clip.
    a.Advance(0.0f);
    a.Advance(0.25f);
    EXPECT_EQ(State(a), "Hit");
    a.Advance(0.1f);  // 0.05 s of hit, then 0.05 s of idle
    EXPECT_EQ(State(a), "Idle");
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.05f, 1e-5f);
}

TEST_F(TransitionTest, ParametersCanBeSetByHashOrNameAndUnknownOnesWarnOnce) {
    Animator& a = Make(Controller(kZombieController));
    a.SetFloat(Animator::StringToHash("Speed"), 1.5f);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    LogCapture capture;
    a.SetBool("Wlak", true);
    a.SetBool("Wlak", true);
    // Walk exists but is a Bool, so the call changes nothing and brings a warning of its own.
    // Together with the single one for the unknown name, three calls give two lines.
    a.SetFloat("Walk", 1.0f);  // wrong type
    EXPECT_FALSE(a.GetBool("Walk"));
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
    EXPECT_NE(capture.Lines()[0].message.find("no parameter 'Wlak'"), std::string::npos);
    EXPECT_NE(capture.Lines()[1].message.find("'Walk' is not a Float"), std::string::npos);
}

TEST_F(TransitionTest, PlayJumpsToAStateAtANormalizedTime) {
    Animator& a = Make(Controller(kZombieController));
    // Keeps the animator in Walk: with the parameter false, the next Advance would take the
    // transition to Idle.
    a.SetBool("Walk", true);
    a.Play("Walk", 0.5f);
    EXPECT_TRUE(a.IsInState("Walk"));
    a.Advance(0.1f);
    // Play starts at 0.25 s, and 0.1 s more makes 0.35 of 0.5 s, which is 0.7. StepRight lies
    // exactly on the starting point and still fires.
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.7f, 1e-5f);
    EXPECT_EQ(log->Take(), "StepRight") << "the first half of the pass is skipped, not fired";
}

}  // namespace
