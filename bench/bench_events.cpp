// Cost of a raise of a warm event (registered and raised before) with the
// listener counts the battle sees: a catalogue event without payload, one
// with a flag, and a family member ("Upgrade." + id).
// Counters: ns per raise (the time column) and heap allocations per raise
// (counted by the allocation counter; 0 once warm).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <memory>
#include <string>
#include <vector>

#include "game/Extensions/EventSubscription.h"
#include "game/Extensions/Events.h"

namespace {

using namespace dusk::game;

struct Hearer {
    long heard = 0;
    void On() { ++heard; }
    void OnFlag(bool value) { heard += value ? 1 : 0; }
};

template <class... A, class M, class... V>
void RaiseWarm(benchmark::State& state, const Event<A...>& event, M method, V... values) {
    const int listeners = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Hearer>> hearers;
    std::vector<EventSubscription> subscriptions;
    for (int i = 0; i < listeners; ++i) {
        hearers.push_back(std::make_unique<Hearer>());
        subscriptions.emplace_back(event, hearers.back().get(), method);
    }
    EventBroker::ExecuteEvent(event, values...);
    const long before = dusk::test::AllocationCounter::Count();
    for (auto _ : state) EventBroker::ExecuteEvent(event, values...);
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(dusk::test::AllocationCounter::Count() - before) /
                           static_cast<double>(state.iterations()));
}

void BM_RaiseWaveEnd(benchmark::State& state) {
    RaiseWarm(state, Events::WaveEnd, &Hearer::On);
}
void BM_RaiseLibraryUpgrade(benchmark::State& state) {
    RaiseWarm(state, Events::LibraryUpgrade, &Hearer::OnFlag, true);
}
void BM_RaiseUpgradeFamilyMember(benchmark::State& state) {
    const std::string id = "upgrade_rate_of_fire";
    RaiseWarm(state, Events::UpgradeLevel(id), &Hearer::On);
}

}  // namespace

BENCHMARK(BM_RaiseWaveEnd)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_RaiseLibraryUpgrade)->Arg(1)->Arg(8);
BENCHMARK(BM_RaiseUpgradeFamilyMember)->Arg(1)->Arg(8);
BENCHMARK_MAIN();
