// Counts heap allocations with a replaced global operator new (for this whole
// test program, counting only inside the measured window): advancing animators,
// with transitions, events and pose writes, allocates nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/animation/AnimatorFixture.h"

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

namespace {

/// Counts footsteps without allocating.
class Footsteps : public Component, public AnimationEventReceiver {
public:
    int steps = 0;
    void RegisterAnimationEvents(AnimationEventTable& t) override {
        t.Add("StepLeft", [this] { ++steps; }).Add("StepRight", [this] { ++steps; });
        t.Add("Lap", [] {}).Add("Attack", [] {}).Add("Particles", [] {});
    }
};

class AnimationAllocationTest : public AnimatorFixture {};

TEST_F(AnimationAllocationTest, AdvancingAllocatesNothing) {
    GameObject& o = world.CreateObject("zombie");
    auto& feet = o.AddComponent<Footsteps>();
    Animator& a = o.AddComponent<Animator>(Controller(kZombieController));
    a.Advance(0.0f);
    const int walk = Animator::StringToHash("Walk");
    const int attack = Animator::StringToHash("Attack");

    gAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 1000; ++i) {
        a.SetBool(walk, (i / 20) % 2 == 0);
        a.SetBool(attack, (i / 30) % 2 == 1);
        a.Advance(1.0f / 30.0f);
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(feet.steps, 10);
}

}  // namespace
