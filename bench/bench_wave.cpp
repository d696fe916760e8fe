// One frame of a battle at the cap load: the built-in configuration, a town of
// 60 buildings and `zombiesInWaveLimit` (200) zombies of a wave walking to it,
// choosing and re-choosing targets and attacking. The buildings cannot fall
// (their health is huge), so the load stays the same while it is measured.
// Reports the time of one whole World step (input, physics, components, trees,
// agents, animators, routines) and the heap allocations per frame.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/TextureCache.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Scenes/GameScene.h"

namespace {

using namespace dusk;
using namespace dusk::game;

constexpr int kBuildings = 60;
constexpr double kFrame = 1.0 / 30.0;

nlohmann::json Document() {
    std::ifstream in(TextureCache::DefaultAssetsRoot() + "/data.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str());
    auto& g = doc["game_data"];
    auto& s = g["settings"];
    s["tutorial_enabled"] = false;
    s["starting_spots_x_start"] = -5;
    s["starting_spots_x_end"] = 5;
    s["starting_spots_y_start"] = -3;
    s["starting_spots_y_end"] = 3;
    s["hut_hp"] = 1e9;
    s["auto_start_next_wave"] = true;
    for (auto& u : g["upgrades"])
        if (u["id"] == "tower_hp" || u["id"] == "wall_hp") u["start"] = 1e9;
    // 200 townsfolk zombies from the four sides: the spawn cap at once.
    g["waves_v2"] = {{{0, 1, 50}, {90, 2, 50}, {180, 3, 50}, {270, 9, 50}}};
    for (int i = 0; i < 4; ++i) g["waves_v2"].push_back(g["waves_v2"][0]);
    return doc;
}

template <class T>
Building* Upcast(T* b) {
    return b;
}

struct Battle {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<FixedStepRunner> run;

    explicit Battle(double warmSeconds = 25.0) {
        Log::SetLevel(LogLevel::Warning);
        Random::InitState(11);
        GameScene::RegisterIfMissing(world->Scenes());
        auto& dm = world->CreateObject("DataManager").AddComponent<DataManager>();
        world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        dm.data.userId = "11111111-2222-4333-8444-555555555555";
        dm.data.userInited = true;
        GameDataReadResult read = GameDataReader::Read(Document().dump());
        dm.gameData = std::move(read.document);
        run = std::make_unique<FixedStepRunner>(*world, kFrame);
        run->Frames(10);

        BuildingManager& town = *BuildingManager::Instance;
        int built = static_cast<int>(town.Buildings().size());
        int k = 0;
        for (const Ref<BuildingSpot>& spot : town.Spots()) {
            if (built >= kBuildings) break;
            if (!spot || town.BuildingOn(*spot)) continue;
            Building* b = nullptr;
            switch (k++ % 3) {
                case 0:
                    b = town.BuildTower(*spot, 1, false);
                    break;
                case 1:
                    b = town.BuildHut(*spot, false);
                    break;
                default:
                    b = town.BuildWall(*spot, false);
                    break;
            }
            if (b) {
                b->SetState(BuildingState::Active);
                ++built;
            }
        }
        town.UpdateWalls();
        WaveManager::Instance->StartFirstWave();
        // Spawned after 2 s; by 25 s the zombies stand at the town and fight.
        run->Frames(static_cast<int>(warmSeconds / kFrame));
    }
};

void BM_BattleFrame(benchmark::State& state) {
    Battle battle;
    const int alive = EnemyManager::Instance->AliveEnemies();
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = dusk::test::AllocationCounter::Count();
        battle.run->Frames(1);
        allocations += dusk::test::AllocationCounter::Count() - before;
        ++frames;
    }
    int attacking = 0;
    for (const Ref<Enemy>& e : EnemyManager::Instance->Enemies())
        if (e && e->animator && e->animator->GetBool(Animator::StringToHash("Attack"))) ++attacking;
    state.counters["zombies"] = alive;
    state.counters["attacking"] = attacking;
    state.counters["buildings"] =
        static_cast<double>(BuildingManager::Instance->Buildings().size());
    state.counters["allocations_per_frame"] =
        frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// The approach: the wave's 200 zombies, just spawned on the ring (the first run of
// the pool made their objects), walk to the town, searching their paths and choosing
// their targets until they stand at it. One iteration is those 22 s; `frame_ms` is the
// mean frame and `allocations_per_frame` the mean over them.
void BM_WaveApproach(benchmark::State& state) {
    constexpr int kFrames = static_cast<int>(22.0 / kFrame);
    long allocations = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto battle = std::make_unique<Battle>(3.0);
        state.ResumeTiming();
        const long before = dusk::test::AllocationCounter::Count();
        const auto start = std::chrono::steady_clock::now();
        battle->run->Frames(kFrames);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += dusk::test::AllocationCounter::Count() - before;
        state.PauseTiming();
        battle.reset();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["frame_ms"] = seconds * 1e3 / frames;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_WaveApproach)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
