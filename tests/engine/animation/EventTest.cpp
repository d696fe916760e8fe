/*
 * Checks when clip events fire, in which order and who hears them. Several tests begin with
 * Walking, which leaves the zombie animator at the very start of its walk, then call Advance with
 * chosen steps and read the log through Take, which also empties it. The tests for the frame order
 * and the time scale step the world through run instead, because both depend on how a frame is put
 * together.
 */
#include "tests/engine/animation/AnimatorFixture.h"

using namespace dusk;
using namespace dusk::test;

namespace {

class EventTest : public AnimatorFixture {
protected:
    Animator& Walking() {
        Animator& a = Make(Controller(kZombieController));
        a.SetBool("Walk", true);
        // Switches from Idle to Walk while spending no time, so the steps a test makes afterwards
        // are measured from the start of the walk.
        a.Advance(0.0f);
        return a;
    }
};

struct StepCase {
    const char* name;
    std::vector<float> steps;  // seconds per advance, from the start of the walk
    const char* events;        // everything fired, in order
};

class LoopEventTest : public EventTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LoopEventTest, EachEventFiresOncePerPass) {
    Animator& a = Walking();
    for (float s : GetParam().steps) a.Advance(s);
    EXPECT_EQ(log->Take(), GetParam().events);
}

// The walk lasts 0.5 s with StepLeft at 0, StepRight at 0.25 and Lap at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Walk, LoopEventTest,
    ::testing::Values(
        StepCase{"TheStartOfThePassFiresOnTheFirstAdvance", {0.1f}, "StepLeft"},
        StepCase{"SmallSteps", {0.1f, 0.1f, 0.1f}, "StepLeft StepRight"},
        StepCase{"ExactlyOnAnEvent", {0.25f, 0.01f}, "StepLeft StepRight"},
        StepCase{"WrappingFiresBothSides", {0.4f, 0.2f}, "StepLeft StepRight Lap StepLeft"},
        StepCase{"OneFrameOverSeveralPasses",
                 {0.1f, 1.0f},
                 "StepLeft StepRight Lap StepLeft StepRight Lap StepLeft"},
        StepCase{"AFrameOfExactlyOnePass", {0.5f}, "StepLeft StepRight Lap StepLeft"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(EventTest, ALargeStepOverAOneShotEventFiresItOnce) {
    Animator& a = Make(Controller(kZombieController));
    a.SetBool("Death", true);
    // The change to Die comes before the time is spent, so all 5 s run in the 1 s clip and pass
    // Hide at its end.
    a.Advance(5.0f);
    EXPECT_EQ(log->Take(), "Hide");
    a.Advance(5.0f);
    EXPECT_EQ(log->Take(), "") << "a finished one-shot stays at its end";
    EXPECT_GT(a.CurrentStateInfo().normalizedTime, 1.0f);
}

TEST_F(EventTest, ALargeStepOverALoopingEventFiresItOnceAndPassesArguments) {
    Animator& a = Make(Controller(kZombieController));
    a.SetBool("Attack", true);
    a.Advance(0.5f);
    EXPECT_EQ(log->Take(), "");
    // This goes from 0.5 to 0.8 s. Both events lie at 0.6 s and fire in the order in which the
    // clip lists them.
    a.Advance(0.3f);
    EXPECT_EQ(log->Take(), "Attack Particles(1)");
}

TEST_F(EventTest, SpeedZeroFreezesTimeAndEventsButNotTheTransitions) {
    Animator& a = Walking();
    a.Advance(0.1f);
    log->Take();
    a.SetSpeed(0.0f);
    a.Advance(1.0f);
    EXPECT_EQ(log->Take(), "");
    // Still 0.1 s of the 0.5 s walk, as the whole second at speed zero added nothing.
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.2f, 1e-5f);
    a.SetSpeed(1.0f);
    // Moves from 0.1 to 0.3 s and so passes StepRight at 0.25 s.
    a.Advance(0.2f);
    EXPECT_EQ(log->Take(), "StepRight");
    a.SetSpeed(0.0f);
    // Conditions are still tested at speed zero, so the walk ends here, and Idle then stays at its
    // first moment.
    a.SetBool("Walk", false);
    a.Advance(0.1f);
    EXPECT_EQ(State(a), "Idle");
    EXPECT_FLOAT_EQ(a.CurrentStateInfo().normalizedTime, 0.0f);
}

/// A receiver that hides its object at the first footstep, as a death clip's
/// Hide does: the rest of that frame's events must not run.
class HideOnStep : public Component, public AnimationEventReceiver {
public:
    int hides = 0;
    void RegisterAnimationEvents(AnimationEventTable& t) override {
        t.Add("StepRight", [this] {
            ++hides;
            GetGameObject().SetActive(false);
        });
    }
};

TEST_F(EventTest, AHandlerThatHidesTheObjectEndsTheFrameSEvents) {
    Animator& a = Walking();
    // Added after the animator has already advanced once, and it must still be heard.
    auto& hider = a.GetGameObject().AddComponent<HideOnStep>();
    a.Advance(0.6f);  // StepLeft, StepRight (hides), and Lap would follow
    EXPECT_EQ(hider.hides, 1);
    // StepRight itself is still logged. Lap and the StepLeft of the next pass, both at 0.5 s, are
    // dropped.
    EXPECT_EQ(log->Take(), "StepLeft StepRight");
}

TEST_F(EventTest, AnEventNobodyHandlesIsReportedOnce) {
    const char* text = R"({"states": [{"name": "S", "clip": "c"}],
        "clips": {"c": {"length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "Nope"}]}}})";
    Animator& a = Make(Controller(text));
    LogCapture capture;
    // Half a second of a 0.2 s loop brings the event round several times, at about 0.1, 0.3 and
    // 0.5 s, yet one line is logged.
    for (int i = 0; i < 5; ++i) a.Advance(0.1f);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].message.find("no handler for event 'Nope'"), std::string::npos)
        << capture.Lines()[0].message;
}

TEST_F(EventTest, AnimatorHandlersAndReceiversBothHearAnEvent) {
    Animator& a = Walking();
    int direct = 0;
    // Set after the zero step in Walking, so hearing StepLeft here also shows that the event at
    // time 0 waits for a step that takes time.
    a.SetEventHandler("StepLeft", [&](const AnimationEvent& e) {
        EXPECT_EQ(e.function, "StepLeft");
        ++direct;
    });
    a.Advance(0.1f);
    EXPECT_EQ(direct, 1);
    EXPECT_EQ(log->Take(), "StepLeft");
}

/// Records where in the frame it runs.
class FrameProbe : public Component, public AnimationEventReceiver {
public:
    std::vector<std::string> order;
    void RegisterAnimationEvents(AnimationEventTable& t) override {
        t.Add("Tick", [this] { order.emplace_back("event"); });
    }

protected:
    void Start() override { StartRoutine(Loop()); }
    void Update() override { order.emplace_back("update"); }
    void LateUpdate() override { order.emplace_back("late"); }
    Routine Loop() {
        for (;;) {
            // The wait comes before the first entry, so the routine writes nothing in the frame
            // that starts it.
            co_await NextFrame{};
            order.emplace_back("routine");
        }
    }
};

TEST_F(EventTest, EventsFireInTheAnimationPhaseAfterUpdateAndRoutines) {
    const char* text = R"({"states": [{"name": "S", "clip": "c"}],
        "clips": {"c": {"length": 1.0, "loop": true, "events": [{"time": 0.15, "function": "Tick"}]}}})";
    GameObject& o = world.CreateObject("clock");
    auto& probe = o.AddComponent<FrameProbe>();
    o.AddComponent<Animator>(Controller(text));
    run.Frames(1);
    // Drops the entries of the first frame, which differs from later ones because Start and the
    // routine's start fall into it.
    probe.order.clear();
    run.Frames(1);  // the clip passes 0.15 s in this frame
    EXPECT_EQ(probe.order, (std::vector<std::string>{"update", "routine", "event", "late"}));
}

TEST_F(EventTest, UnscaledAnimatorsIgnoreTheTimeScale) {
    Animator& scaled = Walking();
    Animator& unscaled = Make(Controller(kZombieController), "menu");
    unscaled.useUnscaledTime = true;
    unscaled.SetBool("Walk", true);
    Time::SetTimeScale(0.0f);
    run.Frames(3);
    EXPECT_EQ(scaled.CurrentStateInfo().normalizedTime, 0.0f);
    // Three frames of 0.1 s are 0.3 s of the 0.5 s walk. The change from Idle happens in the first
    // frame without costing any of that time.
    EXPECT_NEAR(unscaled.CurrentStateInfo().normalizedTime, 0.3f / 0.5f, 1e-5f);
}

}  // namespace
