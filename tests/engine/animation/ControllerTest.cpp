/*
 * Checks how an animator takes up a controller: switching while it plays, loading from files
 * through AnimatorService, and refusing broken texts. The switching tests parse their controllers
 * in memory and drive the animator with Advance. The file tests set the service's asset root in
 * the fixture's constructor, before a test body can load anything, and mostly step the world
 * through run. The broken texts form a table fed through one parameterised test, which counts the
 * log lines that a LogCapture gathers while it is alive.
 */
#include "tests/engine/animation/AnimatorFixture.h"

using namespace dusk;
using namespace dusk::test;

namespace {

// The same state machine with a slower walk, as a crawling set would be.
const char* kCrawl = R"({
  "name": "crawl",
  "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}],
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "crawl"}],
  "transitions": [{"from": "Idle", "to": "Walk", "when": ["Walk"]},
                  {"from": "Walk", "to": "Idle", "when": ["!Walk"]}],
  "clips": {"idle": {"length": 1.0, "loop": true}, "crawl": {"length": 1.0, "loop": true}}
})";

// Has no state name and no parameter in common with the zombie controller, so a switch to it has
// nothing to carry over.
const char* kOther = R"({"name": "other", "states": [{"name": "Stand"}]})";

class ControllerTest : public AnimatorFixture {};

TEST_F(ControllerTest, SwitchingKeepsTheSameNamedStateAndParameters) {
    Animator& a = Make(Controller(kZombieController));
    a.SetBool("Walk", true);
    // A step of zero takes the transition from Idle to Walk without spending time, so the whole
    // next step counts as walking: 0.2 s of a 0.5 s clip is 0.4.
    a.Advance(0.0f);
    a.Advance(0.2f);  // 0.4 of the walk
    a.SetTrigger("Hit");
    // Both sets have a state called Walk, so the animator stays in it. What is kept is the
    // fraction of the clip and not the seconds: 0.4 of the crawl is 0.4 s, although the walk had
    // played for 0.2 s.
    a.SetController(Controller(kCrawl));
    EXPECT_EQ(State(a), "Walk");
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.4f, 1e-5f);
    EXPECT_TRUE(a.GetBool("Walk"));
    // The trigger is still waiting, because nothing has advanced since it was set. The crawl set
    // has the parameter but no transition that would use it up.
    EXPECT_TRUE(a.IsTriggerSet(Animator::StringToHash("Hit")));
    // 0.1 s is a tenth of the 1.0 s crawl, so 0.4 becomes 0.5. On the 0.5 s walk the same step
    // would have given 0.6.
    a.Advance(0.1f);
    EXPECT_NEAR(a.CurrentStateInfo().normalizedTime, 0.5f, 1e-5f) << "the crawl is twice as long";
    EXPECT_EQ(log->entered, (std::vector<std::string>{"Idle", "Walk"})) << "no new state began";

    a.SetController(Controller(kOther));
    EXPECT_EQ(State(a), "Stand");
    a.SetController(Controller(kZombieController));
    // The zombie set has no Stand, so there is no state to keep and the animator begins again in
    // Idle, the first one listed.
    EXPECT_EQ(State(a), "Idle");
    EXPECT_FALSE(a.GetBool("Walk")) << "a parameter the set in between lacked starts afresh";
}

TEST_F(ControllerTest, SwitchingFromAnEventHandlerWaitsForTheEndOfTheAdvance) {
    Animator& a = Make(Controller(kZombieController));
    a.SetBool("Walk", true);
    int steps = 0;
    // This handler runs in the middle of Advance, while the events of the old controller's clip
    // are still being delivered.
    a.SetEventHandler("StepRight", [&] {
        ++steps;
        a.SetController(Controller(kCrawl));
    });
    a.Advance(0.0f);
    // 0.4 s passes StepRight at 0.25 s once and stops short of the end of the pass. When Advance
    // returns, the switch has been made.
    a.Advance(0.4f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(a.Controller()->Name(), "crawl");
}

class ControllerFileTest : public AnimatorFixture {
protected:
    ControllerFileTest() { AnimatorService::Of(world).SetAssetRoot(DUSKTOWN_TEST_ASSETS); }
};

TEST_F(ControllerFileTest, ThePopupOpensAndClosesWithItsEndEvents) {
    GameObject& popup = world.CreateObject("popup");
    auto& events = popup.AddComponent<EventLog>();
    auto& animator = popup.AddComponent<Animator>("animations/example_popup.json");
    ASSERT_NE(animator.Controller(), nullptr);
    run.Frames(3);
    EXPECT_EQ(events.Take(), "Shown");
    EXPECT_TRUE(animator.IsInState("Idle"));
    // Two seconds of waiting in Idle must add no event, since the next Take expects Hide alone.
    run.Frames(20);
    animator.SetTrigger("Close");
    run.Frames(3);
    EXPECT_EQ(events.Take(), "Hide");
    EXPECT_FLOAT_EQ(popup.transform.LocalScale().x, 0.6f);
}

TEST_F(ControllerFileTest, AnOverrideSetReplacesClipsAndKeepsTheStateMachine) {
    auto& service = AnimatorService::Of(world);
    auto snappy = service.Load("animations/example_popup_snappy.json");
    ASSERT_NE(snappy, nullptr);
    EXPECT_EQ(snappy->Name(), "example_popup_snappy");
    EXPECT_EQ(snappy->States().size(), 3u);
    // FindClip gives an index into Clips. The length found there is the one from the override set.
    EXPECT_FLOAT_EQ(snappy->Clips()[snappy->FindClip("open")].length, 0.12f);
    // This compares pointers, not contents: the second load has to return the very same controller
    // object.
    EXPECT_EQ(service.Load("animations/example_popup_snappy.json"), snappy) << "cached";

    GameObject& popup = world.CreateObject("popup");
    auto& events = popup.AddComponent<EventLog>();
    popup.AddComponent<Animator>(snappy);
    // Two frames are 0.2 s, enough for the 0.12 s opening clip to reach its end and fire Shown.
    run.Frames(2);
    EXPECT_EQ(events.Take(), "Shown");
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores. The expected text is a fragment of the log message, not the whole of it.
struct BrokenCase {
    const char* name;
    const char* text;
    const char* expected;
};

// Each text must lead to exactly one log line. In EventBeyondTheClip, KeysOutOfOrder and
// UnknownTrack no state plays the clip c, so clips are checked whether or not they are in use.
// BadComparison shows that == is refused for a Float, while the zombie controller uses it on an
// Int.
const BrokenCase kBroken[] = {
    {"MalformedJson", R"({"states": [)", "malformed JSON"},
    {"NoStates", R"({"clips": {}})", "needs a list 'states'"},
    {"UnknownClip", R"({"states": [{"name": "A", "clip": "run"}]})", "plays unknown clip"},
    {"ReservedStateName", R"({"states": [{"name": "Any"}]})", "reserved"},
    {"UnknownParameterInCondition",
     R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B", "when": ["Run"]}]})",
     "names no parameter"},
    {"BadComparison",
     R"({"parameters": [{"name": "S", "type": "Float"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "when": ["S == 1"]}]})",
     "use >, <"},
    {"NumberWithoutComparison",
     R"({"parameters": [{"name": "S", "type": "Float"}], "states": [{"name": "A"}, {"name": "B"}],
         "transitions": [{"from": "A", "to": "B", "when": ["S"]}]})",
     "needs a comparison"},
    {"TransitionThatAlwaysFires",
     R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
     "needs 'when' conditions or an 'exitTime'"},
    {"UnknownState",
     R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]})",
     "unknown state"},
    {"ZeroLength", R"({"states": [{"name": "A", "clip": "c"}], "clips": {"c": {"length": 0}}})",
     "greater than 0"},
    {"EventBeyondTheClip",
     R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "events": [{"time": 2, "function": "Hide"}]}}})",
     "lies outside"},
    {"KeysOutOfOrder",
     R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "tracks": {"alpha": [[0.5, 1], [0.2, 0]]}}}})",
     "out of order"},
    {"UnknownTrack",
     R"({"states": [{"name": "A"}], "clips": {"c": {"length": 1, "tracks": {"colour": [[0, 1, 1, 1]]}}}})",
     "unknown track 'colour'"},
    {"UnknownParameterType",
     R"({"parameters": [{"name": "X", "type": "Double"}], "states": [{"name": "A"}]})",
     "unknown type 'Double'"},
    {"OverrideWithoutLoader", R"({"base": "zombie.json"})", "cannot be used"},
};

class BrokenControllerTest : public AnimatorFixture,
                             public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenControllerTest, LogsOneErrorAndTheAnimatorStaysStill) {
    // Has to exist before Parse runs, or the error line would not be counted.
    LogCapture capture;
    auto controller = AnimatorController::Parse(GetParam().text, "broken.json");
    EXPECT_EQ(controller, nullptr);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(capture.Lines()[0].message.find("broken.json"), std::string::npos);
    EXPECT_NE(capture.Lines()[0].message.find(GetParam().expected), std::string::npos)
        << capture.Lines()[0].message;

    // The controller is null here. An animator without one must still accept parameters, Play and
    // whole frames, with an empty state name and no further log lines.
    Animator& a = Make(controller);
    a.SetBool("Walk", true);
    a.Play("Walk");
    run.Frames(2);
    EXPECT_EQ(a.CurrentStateInfo().name, "");
    EXPECT_EQ(capture.Lines().size(), 1u) << "using a still animator is quiet";
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenControllerTest, ::testing::ValuesIn(kBroken),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ControllerFileTest, AMissingFileIsReportedOnce) {
    LogCapture capture;
    auto& service = AnimatorService::Of(world);
    // The failure is remembered like a success: the second load gives null again without a second
    // line in the log.
    EXPECT_EQ(service.Load("animations/none.json"), nullptr);
    EXPECT_EQ(service.Load("animations/none.json"), nullptr);
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
