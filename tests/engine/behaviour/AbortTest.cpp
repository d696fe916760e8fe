/*
 * Checks when a branch guarded by a condition takes over from a running task or is itself cut off.
 * Trees are built from JSON and ticked by hand, and the trace of one tick is compared as text:
 * name?S or name?F is a condition's answer, + and - mark a task starting and ending, and =R, =S or
 * =F is what its update returned. Flipping a tree variable between ticks makes the next trace show
 * whether the guard was asked again and who was interrupted. Order counts: the old task ends
 * before the new one starts.
 */
#include <gtest/gtest.h>

#include "tests/engine/behaviour/TreeFixture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

// The starting values fix the first tick: a probe on waveActive fails and a probe on ok passes.
json Flags() {
    return json::array({{{"name", "waveActive"}, {"type", "Bool"}, {"value", false}},
                        {{"name", "ok"}, {"type", "Bool"}, {"value", true}}});
}

/// A farmer: hide while a wave is on, otherwise wander.
json FarmerRoot(const char* abort) {
    // The abort type sits on the Sequence, and the probe, its first child, acts as the guard. The
    // Selector gets to wander only when that Sequence fails.
    return Node("Selector", {Node("Sequence", {Probe("wave", "waveActive"), Script("hide", "R")},
                                  {{"abort", abort}}),
                             Script("wander", "R")});
}

class AbortTest : public TreeFixture {};

TEST_F(AbortTest, AWaveStartingReachesAWanderingFarmer) {
    BehaviorTree& tree = Tree(Asset(FarmerRoot("LowerPriority"), Flags()));
    EXPECT_EQ(TickTrace(tree), "wave?F wander+ wander=R");
    EXPECT_EQ(TickTrace(tree), "wave?F wander=R") << "the guard is re-evaluated every tick";
    tree.SetVariableValue("waveActive", true);
    // The wandering task is ended, and the guard's new answer is used, not asked again.
    EXPECT_EQ(TickTrace(tree), "wave?S wander- hide+ hide=R");
    EXPECT_EQ(TickTrace(tree), "hide=R") << "LowerPriority alone does not guard its own branch";
}

struct AbortTypeCase {
    const char* abort;
    // Expected when wander is running and the guard turns true.
    bool interruptsLowerBranch;
    // Expected when hide is running and the guard turns false.
    bool interruptsOwnBranch;
};

class AbortTypeTest : public TreeFixture, public ::testing::WithParamInterface<AbortTypeCase> {};

TEST_P(AbortTypeTest, GuardsTheBranchesItsTypeNames) {
    const AbortTypeCase& c = GetParam();
    BehaviorTree& wandering = Tree(Asset(FarmerRoot(c.abort), Flags()));
    TickTrace(wandering);
    wandering.SetVariableValue("waveActive", true);
    std::string t = TickTrace(wandering);
    // Without an interrupt the trace has no "wave?" at all: under None and Self the guard is not
    // even asked while wander runs.
    EXPECT_EQ(t, c.interruptsLowerBranch ? "wave?S wander- hide+ hide=R" : "wander=R");

    BehaviorTree& hiding = Tree(Asset(FarmerRoot(c.abort), Flags()));
    // Set before the first tick, so the guard passes at once and hide is the running task when the
    // flag drops.
    hiding.SetVariableValue("waveActive", true);
    TickTrace(hiding);
    hiding.SetVariableValue("waveActive", false);
    t = TickTrace(hiding);
    EXPECT_EQ(t, c.interruptsOwnBranch ? "wave?F hide- wander+ wander=R" : "hide=R");
}

INSTANTIATE_TEST_SUITE_P(Types, AbortTypeTest,
                         ::testing::Values(AbortTypeCase{"None", false, false},
                                           AbortTypeCase{"Self", false, true},
                                           AbortTypeCase{"LowerPriority", true, false},
                                           AbortTypeCase{"Both", true, true}),
                         [](const auto& p) { return std::string(p.param.abort); });

TEST_F(AbortTest, SelfAbortEndsTheRunningChildWhenAnEarlierConditionFlips) {
    BehaviorTree& tree = Tree(Asset(
        Node("Sequence", {Probe("ok", "ok"), Script("work", "R")}, {{"abort", "Self"}}), Flags()));
    EXPECT_EQ(TickTrace(tree), "ok?S work+ work=R");
    EXPECT_EQ(TickTrace(tree), "ok?S work=R");
    tree.SetVariableValue("ok", false);
    TaskStatus r;
    // The Sequence is the root, so no branch can take over: work is ended and the guard's failure
    // becomes the result of the tick.
    EXPECT_EQ(TickTrace(tree, &r), "ok?F work-");
    EXPECT_EQ(r, TaskStatus::Failure);
}

TEST_F(AbortTest, AGuardInterruptsOnlyWhenItsNewAnswerCouldChangeItsOutcome) {
    // The guard succeeded but the branch failed after it; while the guard keeps
    // answering Success nothing changed, so the lower branch keeps running.
    json root = Node("Selector", {Node("Sequence", {Probe("ok", "ok"), Script("act", "F")},
                                       {{"abort", "LowerPriority"}}),
                                  Script("idle", "R")});
    BehaviorTree& tree = Tree(Asset(root, Flags()));
    EXPECT_EQ(TickTrace(tree), "ok?S act+ act=F act- idle+ idle=R");
    EXPECT_EQ(TickTrace(tree), "ok?S idle=R");
    tree.SetVariableValue("ok", false);
    EXPECT_EQ(TickTrace(tree), "ok?F idle=R") << "the guard would fail as before: no interrupt";
    tree.SetVariableValue("ok", true);
    // act fails at once as before, so idle is ended and started anew within this one tick.
    EXPECT_EQ(TickTrace(tree), "ok?S idle- act+ act=F act- idle+ idle=R")
        << "a guard passing again gives its branch another try";
}

TEST_F(AbortTest, InterruptReachesARunningTaskDeepInTheLowerBranch) {
    json root = Node(
        "Selector",
        {Node("Sequence", {Probe("wave", "waveActive"), Script("hide", "R")},
              {{"abort", "LowerPriority"}}),
         Node("Sequence", {Script("walk", "S"),
                           Decorator("Repeater", Node("Parallel", {Script("wander", "R")}))})});
    BehaviorTree& tree = Tree(Asset(root, Flags()));
    EXPECT_EQ(TickTrace(tree), "wave?F walk+ walk=S walk- wander+ wander=R");
    tree.SetVariableValue("waveActive", true);
    // walk had already ended on the first tick, so the interrupt ends wander, the task still
    // running, and adds no second "walk-".
    EXPECT_EQ(TickTrace(tree), "wave?S wander- hide+ hide=R");
}

TEST_F(AbortTest, StoppingTheTreeEndsTheRunningTaskOnce) {
    BehaviorTree& tree = Tree(Asset(FarmerRoot("LowerPriority"), Flags()));
    TickTrace(tree);
    // Drops the entries of the first tick, so the next check sees just what StopTree adds.
    gTrace.clear();
    tree.StopTree();
    EXPECT_EQ(gTrace, "wander-");
    // A stopped tree ignores ticks until RestartTree, which begins at the root and asks the guard
    // again.
    EXPECT_EQ(TickTrace(tree), "");
    tree.RestartTree();
    EXPECT_EQ(TickTrace(tree), "wave?F wander+ wander=R");
}

}  // namespace
