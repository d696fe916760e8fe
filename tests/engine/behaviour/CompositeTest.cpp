/*
 * Builds small behaviour trees from JSON, ticks them by hand and compares what each tick does with
 * a table. The leaves are scripted tasks that append their starts, answers and ends to the global
 * trace, and TickTrace clears that trace before each tick, so an expectation covers one tick
 * alone. A row's ticks run in order on one tree, which lets a row show what a composite or
 * decorator carries over from tick to tick. A separate test covers a tree that does not restart
 * when its root finishes.
 */
#include <gtest/gtest.h>

#include "tests/engine/behaviour/TreeFixture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

// The trace is compared as a whole string, so a missing, extra or reordered call fails the row
// just as a wrong result does.
struct TickExpectation {
    TaskStatus result;
    const char* trace;
};

// The name becomes part of the gtest test name, so it must be unique and free of spaces and
// punctuation.
struct CompositeCase {
    const char* name;
    json root;
    std::vector<TickExpectation> ticks;
};

constexpr TaskStatus S = TaskStatus::Success;
constexpr TaskStatus F = TaskStatus::Failure;
constexpr TaskStatus R = TaskStatus::Running;

// In a trace, "a-" without an "a=" before it in the same tick means the task was ended without
// being updated again. With a="R" and b="F" under a Parallel, b's failure settles the result, so
// "a-" follows "b-".
std::vector<CompositeCase> Cases() {
    // A script counts its updates over its whole life and does not reset on OnStart. That is why
    // "SF" under a Repeater answers S in the first run and F in the second, although "a+" shows a
    // fresh start in between.
    return {
        {"SequenceRunsAllThatSucceed",
         Node("Sequence", {Script("a", "S"), Script("b", "S")}),
         {{S, "a+ a=S a- b+ b=S b-"}}},
        {"SequenceStopsAtFirstFailure",
         Node("Sequence", {Script("a", "F"), Script("b", "S")}),
         {{F, "a+ a=F a-"}}},
        {"SequenceResumesItsRunningChild",
         Node("Sequence", {Script("a", "S"), Script("b", "RS")}),
         {{R, "a+ a=S a- b+ b=R"}, {S, "b=S b-"}}},
        {"SelectorStopsAtFirstSuccess",
         Node("Selector", {Script("a", "F"), Script("b", "S"), Script("c", "S")}),
         {{S, "a+ a=F a- b+ b=S b-"}}},
        {"SelectorFailsWhenAllFail",
         Node("Selector", {Script("a", "F"), Script("b", "F")}),
         {{F, "a+ a=F a- b+ b=F b-"}}},
        {"ParallelWaitsForAllByDefault",
         Node("Parallel", {Script("a", "RS"), Script("b", "S")}),
         {{R, "a+ a=R b+ b=S b-"}, {S, "a=S a-"}}},
        {"ParallelFailureEndsRunningSiblings",
         Node("Parallel", {Script("a", "R"), Script("b", "F")}),
         {{F, "a+ a=R b+ b=F b- a-"}}},
        {"ParallelSuccessPolicyOne",
         Node("Parallel", {Script("a", "R"), Script("b", "S")},
              {{"params", {{"successPolicy", "One"}}}}),
         {{S, "a+ a=R b+ b=S b- a-"}}},
        {"ParallelFailurePolicyAllNeedsEveryChildToFail",
         Node("Parallel", {Script("a", "RF"), Script("b", "F")},
              {{"params", {{"failurePolicy", "All"}}}}),
         {{R, "a+ a=R b+ b=F b-"}, {F, "a=F a-"}}},
        {"InverterSwapsResultsAndPassesRunning",
         Decorator("Inverter", Script("a", "RS")),
         {{R, "a+ a=R"}, {F, "a=S a-"}}},
        {"ReturnSuccessAndReturnFailure",
         Node("Sequence", {Decorator("ReturnSuccess", Script("a", "F")),
                           Decorator("ReturnFailure", Script("b", "S"))}),
         {{F, "a+ a=F a- b+ b=S b-"}}},
        {"RepeaterCountRestartsTheChildOncePerTick",
         Decorator("Repeater", Script("a", "S"), {{"count", 3}}),
         {{R, "a+ a=S a-"}, {R, "a+ a=S a-"}, {S, "a+ a=S a-"}}},
        {"RepeaterForeverKeepsGoingThroughFailures",
         Decorator("Repeater", Script("a", "F")),
         {{R, "a+ a=F a-"}, {R, "a+ a=F a-"}, {R, "a+ a=F a-"}}},
        {"RepeaterEndOnFailure",
         Decorator("Repeater", Script("a", "SF"), {{"endOnFailure", true}}),
         {{R, "a+ a=S a-"}, {F, "a+ a=F a-"}}},
        {"UntilFailureSucceedsWhenTheChildFails",
         Decorator("UntilFailure", Script("a", "SSF")),
         {{R, "a+ a=S a-"}, {R, "a+ a=S a-"}, {S, "a+ a=F a-"}}},
        {"UntilSuccessSucceedsWhenTheChildSucceeds",
         Decorator("UntilSuccess", Script("a", "FRS")),
         {{R, "a+ a=F a-"}, {R, "a+ a=R"}, {S, "a=S a-"}}},
        {"RootRestartsAfterFinishing", Script("a", "S"), {{S, "a+ a=S a-"}, {S, "a+ a=S a-"}}},
        {"EmptySequenceSucceedsAndEmptySelectorFails",
         Node("Sequence", {Decorator("Inverter", Node("Selector", {})), Node("Sequence", {})}),
         {{S, ""}}},
    };
}

class CompositeTest : public TreeFixture, public ::testing::WithParamInterface<CompositeCase> {};

TEST_P(CompositeTest, TicksAsTabled) {
    const CompositeCase& c = GetParam();
    auto asset = Asset(c.root);
    // Stops the test here, so a root that failed to load is not handed on to Tree.
    ASSERT_NE(asset, nullptr);
    BehaviorTree& tree = Tree(asset);
    for (size_t i = 0; i < c.ticks.size(); ++i) {
        // Filled through the pointer in the TickTrace call, so the trace has to be checked before
        // the result is read.
        TaskStatus r;
        EXPECT_EQ(TickTrace(tree, &r), c.ticks[i].trace) << "tick " << i + 1;
        EXPECT_EQ(r, c.ticks[i].result) << "tick " << i + 1;
    }
}

// Names each test after its row instead of its index, so a failure points straight at the table
// entry.
INSTANTIATE_TEST_SUITE_P(Table, CompositeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return std::string(p.param.name); });

class TreeCompletionTest : public TreeFixture {};

TEST_F(TreeCompletionTest, WithoutRestartTheTreeStopsAfterTheRootFinishes) {
    // The last argument turns restartWhenComplete off; the empty array only fills the place of the
    // variables before it.
    BehaviorTree& tree = Tree(Asset(Script("a", "S"), json::array(), false));
    EXPECT_EQ(TickTrace(tree), "a+ a=S a-");
    EXPECT_FALSE(tree.IsRunning());
    EXPECT_EQ(tree.LastStatus(), TaskStatus::Success);
    // Ticking a finished tree calls no task, hence the empty trace. Only StartTree below sets it
    // going again.
    EXPECT_EQ(TickTrace(tree), "");
    tree.StartTree();
    EXPECT_EQ(TickTrace(tree), "a+ a=S a-");
}

}  // namespace
