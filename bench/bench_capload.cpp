// The battle at the configuration's limits (tests/support/CapLoadScene.h): the
// largest town full, every farmer, the zombie cap at the town, power-ups running.
// BM_CapLoadFrame: one whole frame on a headless screen; counters: the simulation
// (input to the start of drawing, as the F3 overlay counts it), heap allocations and
// objects created per warm frame (the goal is 0 for both).
// BM_CapLoadSystems: the same frame split by system, in ms per frame: physics,
// navigation, behaviour trees, animation, towers and shots, interface, the rest of
// the updates and routines, and the headless drawing pass. Timing every component
// call adds its own cost, so these are shares, not a sum to compare with the frame.
// BM_CapLoadDraw: the drawing pass alone through SDL's software renderer (on SDL's
// dummy video driver, so no display is needed).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/UpdateProbe.h"
#include "engine/graphics/SdlRenderer.h"
#include "engine/graphics/Window.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/PathMover.h"
#include "engine/ui/RectTransform.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/TowerShootingArea.h"
#include "game/Bullets/Bullet.h"
#include "game/Bullets/BulletProjectile.h"
#include "game/Bullets/PooledEffect.h"
#include "game/Managers/EffectManager.h"
#include "tests/support/CapLoadScene.h"

namespace {

using namespace dusk;
using Clock = std::chrono::steady_clock;
using dusk::test::CapLoadScene;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// When each phase began (added first) or ended (added after the others).
class PhaseMarks : public WorldService {
public:
    void OnPhase(FramePhase phase) override { at[static_cast<int>(phase)] = Clock::now(); }
    Clock::time_point At(FramePhase phase) const { return at[static_cast<int>(phase)]; }
    std::array<Clock::time_point, 5> at{};
};

/// The three marks: before every service, after the interface's services, after all.
struct Marks {
    PhaseMarks* first = nullptr;
    PhaseMarks* afterUi = nullptr;
    PhaseMarks* last = nullptr;

    CapLoadScene::Options Hooks() {
        CapLoadScene::Options o;
        o.beforeServices = [this](World& w) { first = &w.AddService<PhaseMarks>(); };
        o.afterUiServices = [this](World& w) { afterUi = &w.AddService<PhaseMarks>(); };
        return o;
    }
    void AddLast(World& w) { last = &w.AddService<PhaseMarks>(); }
    /// Input to the start of drawing: what the frame overlay calls the simulation.
    double Simulation() const {
        return Ms(first->At(FramePhase::Render) - first->At(FramePhase::Input));
    }
    /// The drawing service's part of the Render phase.
    double Drawing() const {
        return Ms(afterUi->At(FramePhase::Render) - first->At(FramePhase::Render));
    }
};

enum System { kNavigation, kTrees, kAnimation, kTowers, kInterface, kOther, kSystems };
constexpr const char* kSystemNames[kSystems] = {"navigation", "trees",     "animation",
                                                "towers",     "interface", "other"};

System SystemOf(const Component& c) {
    if (dynamic_cast<const NavAgent*>(&c) || dynamic_cast<const PathMover*>(&c) ||
        dynamic_cast<const NavObstacle*>(&c))
        return kNavigation;
    if (dynamic_cast<const BehaviorTree*>(&c)) return kTrees;
    if (dynamic_cast<const Animator*>(&c)) return kAnimation;
    if (dynamic_cast<const game::Tower*>(&c) || dynamic_cast<const game::TowerShootingArea*>(&c) ||
        dynamic_cast<const game::Bullet*>(&c) || dynamic_cast<const game::BulletProjectile*>(&c) ||
        dynamic_cast<const game::PooledEffect*>(&c) || dynamic_cast<const game::EffectManager*>(&c))
        return kTowers;
    // Everything on an interface object (a rect) is the interface's.
    if (c.GetGameObject().GetComponent<RectTransform>()) return kInterface;
    return kOther;
}

/// Charges each Update and LateUpdate to its component's system and kind.
class SystemProbe : public UpdateProbe {
public:
    struct Kind {
        System system = kOther;
        double ms = 0.0;
        long calls = 0;
    };
    void Before(const Component&) override { _start = Clock::now(); }
    void After(const Component& c) override {
        const double ms = Ms(Clock::now() - _start);
        auto it = _kinds.find(std::type_index(typeid(c)));
        if (it == _kinds.end()) it = _kinds.emplace(typeid(c), Kind{SystemOf(c)}).first;
        it->second.ms += ms;
        ++it->second.calls;
        system[it->second.system] += ms;
    }
    void Reset() {
        system.fill(0.0);
        for (auto& [type, kind] : _kinds) kind.ms = 0.0, kind.calls = 0;
    }
    /// The costliest kinds, for the profile's first look.
    void PrintTop(long frames, size_t count) const {
        std::vector<std::pair<std::type_index, Kind>> all(_kinds.begin(), _kinds.end());
        std::sort(all.begin(), all.end(),
                  [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
        std::fprintf(stderr, "costliest updates (ms/frame, calls/frame, system):\n");
        for (size_t i = 0; i < std::min(count, all.size()); ++i)
            std::fprintf(stderr, "  %-60s %8.4f %7.1f %s\n", all[i].first.name(),
                         all[i].second.ms / frames,
                         static_cast<double>(all[i].second.calls) / frames,
                         kSystemNames[all[i].second.system]);
    }
    std::array<double, kSystems> system{};

private:
    Clock::time_point _start;
    std::unordered_map<std::type_index, Kind> _kinds;
};

// One measured frame, apart so a profiler can count only these:
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*PlayFrame*'
[[gnu::noinline]] void PlayFrame(CapLoadScene& scene) {
    scene.run->Frames(1);
}

void SetLoadCounters(benchmark::State& state, const CapLoadScene& scene) {
    state.counters["zombies"] = scene.ZombiesAlive();
    state.counters["farmers"] = scene.Farmers();
    state.counters["buildings"] = scene.Buildings();
    state.counters["powerups"] = scene.PowerUpsRunning();
}

void BM_CapLoadFrame(benchmark::State& state) {
    Marks marks;
    CapLoadScene scene(marks.Hooks());
    marks.AddLast(*scene.world);
    double simulation = 0.0;
    long frames = 0;
    const long alloc0 = dusk::test::AllocationCounter::Count();
    const size_t objects0 = scene.world->ObjectsCreated();
    for (auto _ : state) {
        PlayFrame(scene);
        simulation += marks.Simulation();
        ++frames;
    }
    // Read before the counters are filled: their map's nodes are the benchmark's own.
    const long allocs = dusk::test::AllocationCounter::Count() - alloc0;
    const double n = static_cast<double>(frames);
    state.counters["simulation_ms"] = simulation / n;
    state.counters["allocs/frame"] = static_cast<double>(allocs) / n;
    state.counters["objects/frame"] =
        static_cast<double>(scene.world->ObjectsCreated() - objects0) / n;
    SetLoadCounters(state, scene);
}
BENCHMARK(BM_CapLoadFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_CapLoadSystems(benchmark::State& state) {
    Marks marks;
    CapLoadScene scene(marks.Hooks());
    marks.AddLast(*scene.world);
    SystemProbe probe;
    scene.world->SetUpdateProbe(&probe);
    scene.run->Frames(30);  // every kind seen once, so the map stops growing
    probe.Reset();
    double physics = 0.0, uiEvents = 0.0, animation = 0.0, drawing = 0.0;
    long frames = 0;
    for (auto _ : state) {
        scene.run->Frames(1);
        const PhaseMarks &a = *marks.first, &m = *marks.afterUi, &z = *marks.last;
        uiEvents += Ms(m.At(FramePhase::Physics) - a.At(FramePhase::Physics));
        physics += Ms(z.At(FramePhase::Physics) - m.At(FramePhase::Physics));
        animation += Ms(z.At(FramePhase::Animation) - a.At(FramePhase::Animation));
        drawing += marks.Drawing();
        ++frames;
    }
    scene.world->SetUpdateProbe(nullptr);
    const double n = static_cast<double>(frames);
    state.counters["physics_ms"] = physics / n;
    state.counters["navigation_ms"] = probe.system[kNavigation] / n;
    state.counters["trees_ms"] = probe.system[kTrees] / n;
    state.counters["animation_ms"] = (animation + probe.system[kAnimation]) / n;
    state.counters["towers_shots_ms"] = probe.system[kTowers] / n;
    state.counters["ui_ms"] = (uiEvents + probe.system[kInterface]) / n;
    state.counters["other_updates_ms"] = probe.system[kOther] / n;
    state.counters["draw_headless_ms"] = drawing / n;
    if (std::getenv("DUSKTOWN_BENCH_TOP")) probe.PrintTop(frames, 25);
    SetLoadCounters(state, scene);
}
BENCHMARK(BM_CapLoadSystems)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_CapLoadDraw(benchmark::State& state) {
    // SDL's dummy driver has no accelerated renderer, so the software one draws.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowSettings settings;
    settings.hidden = true;
    auto window = Window::Create(settings);
    auto renderer = window ? SdlRenderer::Create(*window, false) : nullptr;
    if (!renderer || !renderer->IsSoftware()) {
        state.SkipWithError("no software renderer on SDL's dummy video driver");
        return;
    }
    Marks marks;
    CapLoadScene::Options options = marks.Hooks();
    options.renderer = std::move(renderer);
    CapLoadScene scene(std::move(options));
    marks.AddLast(*scene.world);
    double drawing = 0.0;
    long frames = 0;
    for (auto _ : state) {
        scene.run->Frames(1);
        drawing += marks.Drawing();
        ++frames;
    }
    state.counters["draw_ms"] = drawing / static_cast<double>(frames);
    SetLoadCounters(state, scene);
    // One more frame saved as a PNG, to compare a drawing change pixel by pixel.
    if (const char* shot = std::getenv("DUSKTOWN_BENCH_SHOT")) {
        scene.world->GetService<RenderService>()->RequestScreenshot(shot);
        scene.run->Frames(1);
    }
}
BENCHMARK(BM_CapLoadDraw)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
