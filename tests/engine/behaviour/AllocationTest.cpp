// Counts heap allocations with a replaced global operator new, to show that a
// tick allocates nothing once the tree is built. The replacement covers this
// whole test program; it only counts while a test asks it to.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/behaviour/TreeFixture.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t size) {
    if (gCounting) ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Every form the standard library may use, so allocation and release always pair up.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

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

    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 1000; ++i) {
        if (i % 7 == 0) alarm->SetValue(!alarm->Value());
        world.GetTime().Advance(0.05);  // the clock alone, so the waits finish
        tree.Tick();
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
}

}  // namespace
