// A tick allocates nothing once the tree is built.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include "tests/engine/behaviour/TreeFixture.h"

using namespace dusk;
using namespace dusk::test;
using nlohmann::json;

namespace {

class AllocationTest : public TreeFixture {};

TEST_F(AllocationTest, TickingAllocatesNothing) {
    // Both branches finish and restart, the guard flips to interrupt and back:
    // every path of the runtime runs inside the counted window.
    json set = {
        {"type", "SetFloat"}, {"bind", {{"variable", "speed"}}}, {"params", {{"value", 2.0}}}};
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
    auto* alarm = tree.GetVariable<bool>("alarm");
    ASSERT_NE(alarm, nullptr);
    tree.Tick();

    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 1000; ++i) {
        if (i % 7 == 0) alarm->SetValue(!alarm->Value());
        world.GetTime().Advance(0.05);  // the clock alone, so the waits finish
        tree.Tick();
    }
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
}

}  // namespace
