// Rendering every sound of the game from its definition, as a start-up that
// asks the library for every clip would, and what start-up pays when the library
// preloads them on a worker thread instead. Reports the clips made and the seconds
// of audio they hold; the target is 50 ms of start-up in Release.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/audio/ClipLibrary.h"

namespace {

using namespace dusk;

const std::string kFolder = std::string(DUSKTOWN_BENCH_ASSETS) + "/sounds";

void RenderEveryClip(benchmark::State& state) {
    size_t clips = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        // A fresh library each time, so nothing comes from its cache.
        ClipLibrary library(kFolder);
        clips = 0;
        seconds = 0.0;
        for (const std::string& id : library.DefinitionIds()) {
            for (const AudioClipPtr& clip : library.Variants(id)) {
                ++clips;
                seconds += clip->Length();
            }
        }
        benchmark::DoNotOptimize(clips);
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["audio_s"] = seconds;
}
BENCHMARK(RenderEveryClip)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// What start-up pays on its own thread when the library preloads: the worker
/// makes the clips meanwhile (its time to finish is RenderEveryClip).
void StartUpWithPreload(benchmark::State& state) {
    for (auto _ : state) {
        ClipLibrary library(kFolder);
        library.Preload();
        state.PauseTiming();
        library.WaitForPreload();
        state.ResumeTiming();
    }
}
BENCHMARK(StartUpWithPreload)->Unit(benchmark::kMillisecond)->Iterations(5);

/// One kind at a time, to see where the time goes.
void RenderOne(benchmark::State& state, const char* id) {
    for (auto _ : state) {
        ClipLibrary library(kFolder);
        benchmark::DoNotOptimize(library.Variants(id).size());
    }
}
BENCHMARK_CAPTURE(RenderOne, gunshot_x3, "tower-basic-attack")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderOne, explosion, "sfx-nuclear-impact")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderOne, wave_tune, "music-wave")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RenderOne, ambience, "ambient-desert-storm")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
