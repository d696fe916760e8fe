// 500 characters each ticking a typical 8-node behaviour tree: a guarded
// high-priority branch (conditional abort) over a default branch that waits.
// Reports the time per tree tick and the heap allocations per tick (a replaced
// global operator new counts them; the target is none).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <vector>

#include "engine/behaviour/BehaviorTree.h"
#include "engine/behaviour/BehaviorTreeLibrary.h"
#include "engine/core/World.h"

namespace {

using namespace dusk;

// Selector, Sequence, IsBool, SetFloat, Wait, Sequence, CompareFloat, Wait.
constexpr const char* kTree = R"({
  "name": "bench",
  "variables": [
    {"name": "alarm", "type": "Bool", "value": false},
    {"name": "speed", "type": "Float", "value": 1.0}
  ],
  "root": {"type": "Selector", "children": [
    {"type": "Sequence", "abort": "LowerPriority", "children": [
      {"type": "IsBool", "bind": {"variable": "alarm"}},
      {"type": "SetFloat", "bind": {"variable": "speed"}, "params": {"value": 3.0}},
      {"type": "Wait", "params": {"seconds": 0.5}}
    ]},
    {"type": "Sequence", "children": [
      {"type": "CompareFloat", "bind": {"a": "speed"}, "params": {"b": 5.0, "comparison": "Less"}},
      {"type": "Wait", "params": {"seconds": 0.25}}
    ]}
  ]}
})";

/// Ticks every tree once per iteration; the clock moves one 60 Hz frame per
/// iteration so waits finish and branches restart. `flipEvery` > 0 toggles the
/// alarms that often, so aborts happen too.
void TickTrees(benchmark::State& state, int flipEvery) {
    const int kTrees = static_cast<int>(state.range(0));
    World world;
    auto& library = BehaviorTreeLibrary::Of(world);
    auto asset = BehaviorTreeAsset::Parse(kTree, "bench", library.Registry());
    std::vector<BehaviorTree*> trees;
    std::vector<SharedVariable<bool>*> alarms;
    for (int i = 0; i < kTrees; ++i) {
        auto& tree = world.CreateObject("character").AddComponent<BehaviorTree>(asset);
        trees.push_back(&tree);
        alarms.push_back(tree.GetVariable<bool>("alarm"));
    }
    long frame = 0;
    long allocations = 0;
    for (auto _ : state) {
        world.GetTime().Advance(1.0 / 60.0);
        if (flipEvery > 0 && ++frame % flipEvery == 0)
            for (auto* alarm : alarms) alarm->SetValue(!alarm->Value());
        long before = dusk::test::AllocationCounter::Count();
        for (BehaviorTree* tree : trees) benchmark::DoNotOptimize(tree->Tick());
        allocations += dusk::test::AllocationCounter::Count() - before;
    }
    const double ticks = static_cast<double>(state.iterations()) * kTrees;
    state.SetItemsProcessed(static_cast<int64_t>(ticks));
    // Seconds per tree tick (shown with an SI prefix: "25n" is 25 ns).
    state.counters["per_tick"] =
        benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / ticks;
}

void BM_TreeTick(benchmark::State& state) {
    TickTrees(state, 0);
}
void BM_TreeTickWithAborts(benchmark::State& state) {
    TickTrees(state, 20);
}

// 500 characters, as in a busy wave; 1 shows the cost with everything in cache.
BENCHMARK(BM_TreeTick)->Arg(500)->Arg(1);
BENCHMARK(BM_TreeTickWithAborts)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
