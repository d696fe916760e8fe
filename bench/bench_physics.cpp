// Physics step cost for a wave: 200 to 1,000 zombie circles walking through the
// town while 60 tower range triggers keep their in-range lists by enter/leave,
// side by side with a plain all-pairs loop over the same shapes that must find
// the same pairs and events. Counters: time per step, shapes per second,
// trigger events and heap allocations per step (0 once warm), the loop's time
// per step and the ratio of the two (below 1: the physics step is faster),
// each over five repetitions: read the medians (and the worst, `_max`).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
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
            o.AddComponent<CircleCollider2D>(
                2.0f, Collider2D::Definition{.isTrigger = true, .isStatic = true});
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

// What a game would write by hand instead: every zombie against every range,
// positions read from the transforms, one flag per pair, the same callbacks.
struct AllPairs {
    Wave& wave;
    std::vector<Collider2D*> zombieShapes;
    std::vector<Vector2> rangeAt;
    std::vector<std::uint8_t> inside;  // zombie-major

    explicit AllPairs(Wave& w) : wave(w) {
        for (Transform* z : w.zombies)
            zombieShapes.push_back(z->GetGameObject().GetComponent<Collider2D>());
        rangeAt.resize(w.ranges.size());
        inside.assign(w.zombies.size() * w.ranges.size(), 0);
    }

    void Step() {
        const size_t ranges = wave.ranges.size();
        for (size_t r = 0; r < ranges; ++r) {
            Vector3 p = wave.ranges[r]->GetTransform().Position();
            rangeAt[r] = {p.x, p.y};
        }
        constexpr float kReach = (2.0f + 0.2f) * (2.0f + 0.2f);
        for (size_t z = 0; z < wave.zombies.size(); ++z) {
            Vector3 p = wave.zombies[z]->Position();
            std::uint8_t* flags = &inside[z * ranges];
            for (size_t r = 0; r < ranges; ++r) {
                float dx = rangeAt[r].x - p.x, dy = rangeAt[r].y - p.y;
                std::uint8_t now = dx * dx + dy * dy <= kReach;
                if (now == flags[r]) continue;
                flags[r] = now;
                if (now) {
                    wave.ranges[r]->OnTriggerEnter2D(*zombieShapes[z]);
                } else {
                    wave.ranges[r]->OnTriggerExit2D(*zombieShapes[z]);
                }
            }
        }
    }

    int PairCount() const {
        return static_cast<int>(std::count(inside.begin(), inside.end(), std::uint8_t{1}));
    }
};

// The physics step and the loop see the same walk: same pairs, same events.
bool SameAsAllPairs(int zombies, int towers) {
    Wave physics(zombies, towers), loop(zombies, towers);
    AllPairs pairs(loop);
    for (int i = 0; i < 600; ++i) {
        physics.Move();
        physics.physics.Step();
        loop.Move();
        pairs.Step();
        if (physics.physics.PairCount() != pairs.PairCount() || physics.Events() != loop.Events())
            return false;
    }
    for (size_t r = 0; r < physics.ranges.size(); ++r)
        if (physics.ranges[r]->inside.size() != loop.ranges[r]->inside.size()) return false;
    return true;
}

void Warm(Wave& wave) {
    for (int i = 0; i < 3000; ++i) {  // every buffer at its working size
        wave.Move();
        wave.physics.Step();
    }
}

// The step and the loop run in turn in every iteration, each on its own copy of
// the wave, and only the two calls are timed (the walk is left out of both): a
// busy machine then slows both alike. Each figure is the median over the
// iterations, so steps during which another program held the core (for far
// longer than a step) do not move it. Repetitions give the median (and worst) of those.
float Median(std::vector<float>& v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_PhysicsStep(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int zombies = static_cast<int>(state.range(0)), towers = static_cast<int>(state.range(1));
    if (!SameAsAllPairs(zombies, towers)) {
        state.SkipWithError("physics and the all-pairs loop disagree");
        return;
    }
    Wave wave(zombies, towers), loopWave(zombies, towers);
    AllPairs pairs(loopWave);
    Warm(wave);
    for (int i = 0; i < 3000; ++i) {
        loopWave.Move();
        pairs.Step();
    }
    std::vector<float> step, loop;
    step.reserve(static_cast<size_t>(state.max_iterations));
    loop.reserve(static_cast<size_t>(state.max_iterations));
    long events0 = wave.Events();
    long alloc0 = dusk::test::AllocationCounter::Count();
    for (auto _ : state) {
        wave.Move();
        const auto t0 = Clock::now();
        wave.physics.Step();
        const auto t1 = Clock::now();
        loopWave.Move();
        const auto t2 = Clock::now();
        pairs.Step();
        const auto t3 = Clock::now();
        const std::chrono::duration<double> s = t1 - t0, l = t3 - t2;
        state.SetIterationTime(s.count());
        step.push_back(static_cast<float>(s.count()));
        loop.push_back(static_cast<float>(l.count()));
    }
    auto done = static_cast<double>(state.iterations());
    state.counters["events/step"] = static_cast<double>(wave.Events() - events0) / done;
    state.counters["allocs/step"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - alloc0) / done;
    state.counters["pairs"] = wave.physics.PairCount();
    state.SetItemsProcessed(state.iterations() * (state.range(0) + state.range(1)));
    const float stepMedian = Median(step), loopMedian = Median(loop);
    state.counters["step_us"] = stepMedian * 1e6;
    state.counters["allPairs_us"] = loopMedian * 1e6;
    // Below 1 the step beats the loop.
    state.counters["vsAllPairs"] = stepMedian / loopMedian;
}
BENCHMARK(BM_PhysicsStep)
    ->Args({200, 60})
    ->Args({500, 60})
    ->Args({1000, 60})
    ->UseManualTime()
    ->Repetitions(5)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->DisplayAggregatesOnly()
    ->Unit(benchmark::kMicrosecond);

void BM_AllPairsLoop(benchmark::State& state) {
    Wave wave(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    AllPairs pairs(wave);
    for (auto _ : state) {
        wave.Move();
        pairs.Step();
    }
    state.counters["pairs"] = pairs.PairCount();
}
BENCHMARK(BM_AllPairsLoop)
    ->Args({200, 60})
    ->Args({500, 60})
    ->Args({1000, 60})
    ->Unit(benchmark::kMicrosecond);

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
