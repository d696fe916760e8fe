// A tick allocates nothing once the tree is built.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include "tests/engine/behaviour/TreeFixture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

// The tests build their trees and tick once, read the allocation counter, then loop and expect a
// difference of zero. Work that may allocate, such as parsing JSON or building an instance, has to
// stay ahead of that first reading.
class AllocationTest : public TreeFixture {};

TEST_F(AllocationTest, TickingAllocatesNothing) {
    // Both branches finish and restart, the guard flips to interrupt and back:
    // every path of the runtime runs inside the counted window.
    json set = {
        {"type", "SetFloat"}, {"bind", {{"variable", "speed"}}}, {"params", {{"value", 2.0}}}};
    // With Both, the alarm cuts in two ways: turning on, it takes over from the Parallel; turning
    // off, it ends the upper Sequence.
    json root = Node(
        "Selector",
        {Node("Sequence",
              {{{"type", "IsBool"}, {"bind", {{"variable", "alarm"}}}},
               set,
               {{"type", "Wait"}, {"params", {{"seconds", 0.2}}}}},
              {{"abort", "Both"}}),
         Node("Parallel",
              {Decorator("Repeater", {{"type", "Wait"}, {"params", {{"seconds", 0.1}}}}),
               {{"type", "CompareFloat"}, {"bind", {{"a", "speed"}}}, {"params", {{"b", 5.0}}}}},
              {{"params", {{"successPolicy", "All"}}}})});
    json vars = json::array({{{"name", "alarm"}, {"type", "Bool"}, {"value", false}},
                             {{"name", "speed"}, {"type", "Float"}, {"value", 1.0}}});
    BehaviorTree& tree = Tree(Asset(root, vars));
    // Fetched once ahead of the counted window, so the loop writes through the pointer without a
    // lookup by name.
    auto* alarm = tree.GetVariable<bool>("alarm");
    ASSERT_NE(alarm, nullptr);
    tree.Tick();

    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 1000; ++i) {
        // Flips on passes 0, 7, 14 and so on. Seven steps of 0.05 s give each state about 0.35 s,
        // enough for the 0.2 s wait to finish before the next flip.
        if (i % 7 == 0) alarm->SetValue(!alarm->Value());
        world.GetTime().Advance(0.05);  // the clock alone, so the waits finish
        tree.Tick();
    }
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
}

TEST_F(AllocationTest, SwitchingBetweenPreparedTreesAllocatesNothing) {
    // A pooled character taking another behaviour in each life.
    json vars = json::array({{{"name", "speed"}, {"type", "Float"}, {"value", 1.0}}});
    json wait = {{"type", "Wait"}, {"params", {{"seconds", 0.1}}}};
    auto walk = Asset(Node("Sequence", {{{"type", "SetFloat"},
                                         {"bind", {{"variable", "speed"}}},
                                         {"params", {{"value", 2.0}}}},
                                        wait}),
                      vars);
    // Declares speed with the same type as walk does; a retyped variable would make the tree drop
    // its kept instances.
    auto idle = Asset(
        Node("Selector",
             {{{"type", "CompareFloat"}, {"bind", {{"a", "speed"}}}, {"params", {{"b", 0.5}}}},
              wait}),
        vars);
    BehaviorTree& tree = Tree(walk);
    // The loop's first pass switches to idle, so its instance has to be built here, outside the
    // counted window.
    tree.Prepare(idle);
    ASSERT_EQ(tree.KeptInstances(), 1u);
    tree.Tick();

    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 100; ++i) {
        // Pass 0 picks idle while walk is set, and the two alternate from there, so every pass is
        // a real switch.
        tree.SetAsset(i % 2 ? walk : idle);
        world.GetTime().Advance(0.05);
        tree.Tick();
    }
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_EQ(tree.KeptInstances(), 1u);
}

}  // namespace
