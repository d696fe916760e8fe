// Advancing animators, with transitions, events and pose writes, allocates nothing.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include "tests/engine/animation/AnimatorFixture.h"

using namespace dusk;
using namespace dusk::test;

namespace {

/// Counts footsteps without allocating.
class Footsteps : public Component, public AnimationEventReceiver {
public:
    int steps = 0;
    void RegisterAnimationEvents(AnimationEventTable& t) override {
        t.Add("StepLeft", [this] { ++steps; }).Add("StepRight", [this] { ++steps; });
        // The other events get empty handlers, so steps counts nothing but the two footsteps.
        t.Add("Lap", [] {}).Add("Attack", [] {}).Add("Particles", [] {});
    }
};

class AnimationAllocationTest : public AnimatorFixture {};

TEST_F(AnimationAllocationTest, AdvancingAllocatesNothing) {
    GameObject& o = world.CreateObject("zombie");
    auto& feet = o.AddComponent<Footsteps>();
    Animator& a = o.AddComponent<Animator>(Controller(kZombieController));
    // The first advance and the name hashing come before the count is taken, so one-time setup is
    // not charged to the loop.
    a.Advance(0.0f);
    const int walk = Animator::StringToHash("Walk");
    const int attack = Animator::StringToHash("Attack");

    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < 1000; ++i) {
        // Walk flips every 20 frames and Attack every 30, which covers all four combinations: Walk
        // alone at frame 0, neither at 20, Attack alone at 30, both at 40. The pattern repeats
        // every 120 frames.
        a.SetBool(walk, (i / 20) % 2 == 0);
        a.SetBool(attack, (i / 30) % 2 == 1);
        a.Advance(1.0f / 30.0f);
    }
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    // Shows that events really fired; an animator that did nothing would also allocate nothing.
    EXPECT_GT(feet.steps, 10);
}

// A pooled zombie may take another set at each life, from its first reuse on: the switch
// reuses the parameter tables made with the animator.
TEST_F(AnimationAllocationTest, SwitchingBetweenSetsAllocatesNothingOnceWarm) {
    GameObject& o = world.CreateObject("zombie");
    o.AddComponent<Footsteps>();
    auto walker = Controller(kZombieController);
    auto crawler = Controller(R"({"name": "crawler",
        "parameters": [{"name": "Walk", "type": "Bool"}, {"name": "Crawl", "type": "Bool"}],
        "states": [{"name": "Walk", "clip": "walk"}],
        "clips": {"walk": {"length": 0.5, "loop": true}}})");
    Animator& a = o.AddComponent<Animator>(walker);
    const int walk = Animator::StringToHash("Walk");
    a.SetBool(walk, true);
    // Even passes take the crawler and odd ones the walker. As the animator starts as a walker,
    // every pass is a real change of set, and 100 passes end on the walker again.
    auto lives = [&](int n) {
        for (int i = 0; i < n; ++i) {
            a.SetController(i % 2 ? walker : crawler);
            a.Advance(1.0f / 30.0f);
        }
    };
    // Only the walker has been advanced before counting starts, so the very first switch to the
    // crawler is counted too.
    a.Advance(0.0f);
    const long before = dusk::test::AllocationCounter::Count();
    lives(100);
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_TRUE(a.GetBool(walk)) << "a parameter of both sets keeps its value through every switch";
}

}  // namespace
