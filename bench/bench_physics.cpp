// Physics step cost for a wave: 200 zombie circles walking through the town
// while 60 tower range triggers keep their in-range lists by enter/leave.
// Counters: ns per step (the time column), shapes per second, trigger events
// and heap allocations per step (counted by the allocation counter; 0 once warm).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerListener.h"

namespace {

using namespace dusk;

constexpr int kEnemyLayer = 8;
constexpr int kRangeLayer = PhysicsWorld::kIgnoreQueriesLayer;

// Keeps the zombies inside a range the way a tower does.
class RangeList final : public Component, public TriggerListener {
public:
    std::vector<Collider2D*> inside;
    long events = 0;
    void OnTriggerEnter2D(Collider2D& other) override {
        inside.push_back(&other);
        ++events;
    }
    void OnTriggerExit2D(Collider2D& other) override {
        if (auto it = std::find(inside.begin(), inside.end(), &other); it != inside.end())
            inside.erase(it);
        ++events;
    }
};

struct Wave {
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    std::vector<RangeList*> ranges;
    std::vector<Transform*> zombies;
    float t = 0.0f;

    Wave(int zombieCount, int towerCount) {
        physics.SetLayerCollision(kEnemyLayer, kEnemyLayer, false);
        // Towers on spots of the 0.77 grid around the centre, ranges of 2 units.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(towerCount))));
        for (int i = 0; i < towerCount; ++i) {
            World::Batch batch(world);
            GameObject& o = world.CreateObject("range");
            o.layer = kRangeLayer;
            o.transform.SetPosition(
                {(i % side - side / 2) * 0.77f * 1.5f, (i / side - side / 2) * 0.77f * 1.5f});
            auto& c = o.AddComponent<CircleCollider2D>();
            c.radius = 2.0f;
            c.isTrigger = true;
            c.isStatic = true;
            ranges.push_back(&o.AddComponent<RangeList>());
        }
        for (int i = 0; i < zombieCount; ++i) {
            World::Batch batch(world);
            GameObject& o = world.CreateObject("zombie");
            o.tag = "Enemy";
            o.layer = kEnemyLayer;
            o.AddComponent<CircleCollider2D>().radius = 0.2f;
            zombies.push_back(&o.transform);
        }
        Move();
    }

    // Zombies walk at about a unit per second (their speed in play), spiralling in
    // and out across the town, so shapes keep entering and leaving ranges.
    void Move() {
        t += 1.0f / 30.0f;
        for (size_t i = 0; i < zombies.size(); ++i) {
            float phase = static_cast<float>(i) * 0.731f;
            float r = 3.0f + 5.0f * (0.5f + 0.5f * std::sin(t * 0.2f + phase));
            float a = t * 0.1f + phase * 2.0f;
            zombies[i]->SetPosition({r * std::cos(a), r * std::sin(a)});
        }
    }

    long Events() const {
        long n = 0;
        for (auto* r : ranges) n += r->events;
        return n;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Wave wave(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 3000; ++i) {  // warm: every buffer at its working size
        wave.Move();
        wave.physics.Step();
    }
    long events0 = wave.Events();
    long alloc0 = dusk::test::AllocationCounter::Count();
    for (auto _ : state) {
        wave.Move();
        wave.physics.Step();
    }
    auto steps = static_cast<double>(state.iterations());
    state.counters["events/step"] = static_cast<double>(wave.Events() - events0) / steps;
    state.counters["allocs/step"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - alloc0) / steps;
    state.counters["pairs"] = wave.physics.PairCount();
    state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
}
BENCHMARK(BM_PhysicsStep)->Args({200, 60})->Args({400, 60})->Unit(benchmark::kMicrosecond);

// A tap on the map: every tower range under a point.
void BM_OverlapPointAll(benchmark::State& state) {
    Wave wave(200, 60);
    wave.physics.Step();
    std::vector<Collider2D*> found;
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 3.0f ? -3.0f : x + 0.01f;
        benchmark::DoNotOptimize(wave.physics.OverlapPointAll({x, 0.5f}, found, 1u << kRangeLayer));
    }
}
BENCHMARK(BM_OverlapPointAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
