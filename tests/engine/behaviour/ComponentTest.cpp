/*
 * Checks the tree as a component that lives through world frames: when it ticks, what disabling
 * and enabling do to a running task, and how one asset is exchanged for another. Unlike a manual
 * tick, run.Frames drives the component's own update, and the shared trace keeps growing across
 * frames until a test clears it. Clearing it right before an action shows what that action causes
 * at once and what waits for the next frame. Custom tasks must be registered before the asset that
 * names them is built.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/behaviour/TreeFixture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

class ComponentTest : public TreeFixture {
protected:
    // work keeps running for its first eight updates. The tests here give it fewer than nine, so
    // rest does not show up in their traces.
    std::shared_ptr<const BehaviorTreeAsset> WorkThenRest() {
        return Asset(Node("Sequence", {Script("work", "RRRRRRRRS"), Script("rest", "S")}));
    }
};

TEST_F(ComponentTest, TicksOncePerFrameInUpdate) {
    Tree(WorkThenRest());
    run.Frames(2);
    EXPECT_EQ(gTrace, "work+ work=R work=R");
}

TEST_F(ComponentTest, DisablingEndsTheRunningTaskAndEnablingStartsAgainFromTheRoot) {
    BehaviorTree& tree = Tree(WorkThenRest());
    run.Frames(2);
    gTrace.clear();
    tree.GetGameObject().SetActive(false);
    // Read before another frame runs: the task ends inside SetActive itself, not at the next
    // update.
    EXPECT_EQ(gTrace, "work-");
    run.Frames(2);
    tree.GetGameObject().SetActive(true);
    run.Frames(1);
    // The trace was not cleared, so it also shows that the two inactive frames added nothing.
    EXPECT_EQ(gTrace, "work- work+ work=R");
}

TEST_F(ComponentTest, PauseWhenDisabledResumesTheSameBranch) {
    BehaviorTree& tree = Tree(WorkThenRest());
    // Has to be set before the component is disabled. The final trace then has neither "work-" nor
    // "work+", because the task was never ended.
    tree.pauseWhenDisabled = true;
    run.Frames(2);
    gTrace.clear();
    tree.SetEnabled(false);
    run.Frames(2);
    tree.SetEnabled(true);
    run.Frames(1);
    EXPECT_EQ(gTrace, "work=R");
}

TEST_F(ComponentTest, ATreeMadeNotToStartWhenEnabledWaitsForStartTree) {
    // Made on an active object outside a batch: the first enable runs inside AddComponent,
    // so a flag set afterwards came too late and the tree ran anyway.
    GameObject& character = world.CreateObject("character");
    // The flag travels in the constructor arguments, so it is known by the time AddComponent
    // enables the component.
    auto& tree = character.AddComponent<BehaviorTree>(
        WorkThenRest(), BehaviorTree::Definition{.startWhenEnabled = false});
    run.Frames(2);
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_EQ(gTrace, "");
    tree.StartTree();
    run.Frames(1);
    EXPECT_EQ(gTrace, "work+ work=R");
    gTrace.clear();
    tree.SetEnabled(false);
    tree.SetEnabled(true);
    run.Frames(1);
    EXPECT_EQ(gTrace, "work-") << "an enable again does not start it either";
}

/// Deactivates its own object from inside a tick, as a zombie hiding itself does.
class HideSelf : public ActionTask {
public:
    TaskStatus OnUpdate() override {
        Trace("hide=R");
        // Stops the tree while this very update is still on the call stack. The Running returned
        // afterwards must not keep the task alive or end it a second time.
        GetGameObject().SetActive(false);
        return TaskStatus::Running;
    }
    void OnEnd() override { Trace("hide-"); }
};

TEST_F(ComponentTest, ATaskThatStopsItsOwnTreeEndsOnce) {
    Registry().Register<HideSelf>("HideSelf");
    BehaviorTree& tree = Tree(Asset(Node("Sequence", {{{"type", "HideSelf"}}, Script("x", "S")})));
    run.Frames(1);
    EXPECT_EQ(gTrace, "hide=R hide-");
    EXPECT_FALSE(tree.IsRunning());
}

/// Sets another tree on its own component from inside a tick.
class Swap : public ActionTask {
public:
    TaskStatus OnUpdate() override {
        // The tree being replaced is the one executing this task, so the exchange must not destroy
        // it before the tick is over.
        Tree().SetAsset(next);
        return TaskStatus::Success;
    }
    // Static, so that a test can hand over the asset without holding the task instance that the
    // tree creates.
    static inline std::shared_ptr<const BehaviorTreeAsset> next;
};

TEST_F(ComponentTest, ReplacingTheTreeFromInsideATickWaitsForTheTickToEnd) {
    BehaviorTree& tree = Tree(WorkThenRest());
    Registry().Register<Swap>("Swap");
    Swap::next = WorkThenRest();
    tree.SetAsset(Asset(Node("Sequence", {{{"type", "Swap"}}, Script("after", "S")})));
    run.Frames(2);
    // The first frame finishes the old Sequence, including after, although the new asset was
    // already set. The second frame starts the new tree from its root.
    EXPECT_EQ(gTrace, "after+ after=S after- work+ work=R");
    // The static member outlives the test, so the asset is released by hand.
    Swap::next.reset();
}

TEST_F(ComponentTest, ATreeSetAgainRunsItsKeptInstanceFromTheRoot) {
    json vars = json::array({{{"name", "flag"}, {"type", "Bool"}, {"value", true}}});
    auto guarded = Asset(Node("Sequence", {Probe("p", "flag"), Script("a", "R")}), vars);
    auto other = Asset(Script("b", "R"), vars);
    BehaviorTree& tree = Tree(guarded);
    run.Frames(1);
    // Remembered to prove later, by its address, that the same instance came back and was not
    // rebuilt.
    const Task* task = tree.Runner().TaskAt(1);
    gTrace.clear();
    tree.SetAsset(other);
    EXPECT_EQ(gTrace, "a-");
    EXPECT_EQ(tree.KeptInstances(), 1u);
    run.Frames(1);
    // Written while the first tree was put aside: its instance reads the same variable.
    tree.SetVariableValue("flag", false);
    gTrace.clear();
    tree.SetAsset(guarded);
    run.Frames(1);
    // b ends on the switch, then the probe is asked afresh and sees the false written meanwhile,
    // so a does not start.
    EXPECT_EQ(gTrace, "b- p?F");
    EXPECT_EQ(tree.Runner().TaskAt(1), task);
    EXPECT_EQ(tree.KeptInstances(), 1u);
}

TEST_F(ComponentTest, AVariableRetypedByTheNextTreeDropsTheKeptInstances) {
    auto probe =
        Asset(Probe("p", "x"), json::array({{{"name", "x"}, {"type", "Bool"}, {"value", true}}}));
    auto retyping =
        Asset(Script("b", "R"), json::array({{{"name", "x"}, {"type", "Float"}, {"value", 1.0}}}));
    BehaviorTree& tree = Tree(probe);
    // x is a Bool for the running tree and a Float in this asset, so nothing is prepared and the
    // count stays at zero.
    tree.Prepare(retyping);  // would replace a variable the running tree is bound to
    EXPECT_EQ(tree.KeptInstances(), 0u);
    tree.SetAsset(retyping);
    EXPECT_EQ(tree.KeptInstances(), 0u);
    // Built again, bound to the new variable (a kept instance would read the freed one).
    tree.SetAsset(probe);
    gTrace.clear();
    run.Frames(1);
    EXPECT_EQ(gTrace, "p?S");
}

struct WaitCase {
    float seconds;
    float timeScale;
    // The wait starts in frame 1 and is checked against the time passed since. At scale 0.5 a
    // frame adds 0.05 s, so 0.3 s needs six more frames and ends in frame 7; at scale 2 it needs
    // two more and ends in frame 3.
    int frames;  // 0.1 s frames until the wait succeeds
};

class WaitTaskTest : public TreeFixture, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTaskTest, EndsInTheFirstFrameAtWhichTheScaledTimeIsUp) {
    const WaitCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    BehaviorTree& tree =
        Tree(Asset(Node("Sequence", {{{"type", "Wait"}, {"params", {{"seconds", c.seconds}}}},
                                     Script("done", "S")}),
                   json::array(), false));
    int frames = 0;
    // done succeeds in the same tick as the wait, so the tree stops in the frame being measured.
    // The limit of 100 turns a wait that never ends into a failure, not a hang.
    while (tree.IsRunning() && frames < 100) {
        run.Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Table, WaitTaskTest,
                         ::testing::Values(WaitCase{0.0f, 1.0f, 1}, WaitCase{0.3f, 1.0f, 4},
                                           WaitCase{0.3f, 0.5f, 7}, WaitCase{0.3f, 2.0f, 3},
                                           WaitCase{0.25f, 1.0f, 4}));

}  // namespace
