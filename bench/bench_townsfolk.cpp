// The townsfolk between waves: a frame of the game scene's town with the
// population limit of farmers (250) wandering and gathering, two workers and the
// loot manager, and heap allocations per warm frame; the same town in a wave,
// the huts full and the rest panicking round the town; and a path query from the
// map's edge to a hut's waiting point on the town's navigation grid.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/navigation/GridGraph.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Scenes/EconomySetup.h"
#include "game/Scenes/EnemySetup.h"
#include "game/Scenes/TownSetup.h"
#include "game/Scenes/TownsfolkSetup.h"

namespace {

using namespace dusk;
using namespace dusk::game;

struct Town {
    std::unique_ptr<World> world;
    std::unique_ptr<FixedStepRunner> run;
};

std::unique_ptr<Town> MakeTown(int farmers, bool battle = false) {
    auto town = std::make_unique<Town>();
    Random::InitState(1);
    town->world = std::make_unique<World>();
    town->world->Scenes().Register("GameScene", [](Scene&) {
        World& w = World::Current();
        AddTown(w);
        AddEnemies(w);
        AddTownsfolk(w);
        w.CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
        AddEconomyManagers(w);
    });
    auto& dm = town->world->CreateObject("DataManager").AddComponent<DataManager>();
    dm.data.userInited = true;
    town->world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    nlohmann::json doc = nlohmann::json::parse(R"({"version": 26, "game_data": {
        "settings": {"ads_settings": {}, "tower_level_upgrade": [], "languages": [],
                     "time_modifiers": [], "tutorial_enabled": false,
                     "population_speed": 0.5, "population_panic_speed": 0.9,
                     "workers_min_time_before_gathering": 8,
                     "workers_max_time_before_gathering": 16,
                     "workers_range_after_city_outline_to_gather": 1.5,
                     "workers_movement_range_after_city_outline": 0.8},
        "notifications": {"enabled": false}, "enemies": [], "waves_v2": [], "upgrades": [
            {"id": "gold_gathering", "category": "population", "enabled": true, "start": 2,
             "step": 1, "max": 10}],
        "upgrade_bones": [], "upgrade_bolts": [], "upgrade_badges": [],
        "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [], "quests": [],
        "powerups": [], "victory": {"rewards": []}}})");
    auto& settings = doc["game_data"]["settings"];
    settings["extended_spots_max_x"] = 11;
    settings["extended_spots_max_y"] = 13;
    settings["starting_spots_x_start"] = -2;
    settings["starting_spots_x_end"] = 2;
    settings["starting_spots_y_start"] = -2;
    settings["starting_spots_y_end"] = 2;
    // The battle's zombies stand still on the spawn ring: the wave lasts, nobody is caught.
    doc["game_data"]["enemies"] = nlohmann::json::parse(R"([
        {"id": 1, "prefab": 0, "group": 0, "health": 1000000, "rate": 0, "size_min": 1,
         "size_max": 1, "attack_damage": 1, "attack_range": 0.4, "speed": 0}])");
    doc["game_data"]["waves_v2"] = {
        {{0, 1, 4}}, {{0, 1, 4}}, {{0, 1, 4}}, {{0, 1, 4}}, {{0, 1, 4}}};
    doc["game_data"]["upgrades"].push_back({{"id", "hut_capacity_population"},
                                            {"category", "population"},
                                            {"enabled", true},
                                            {"start", 10},
                                            {"step", 1},
                                            {"max", 10}});
    doc["game_data"]["settings"]["population_growth"] = {farmers};
    doc["game_data"]["settings"]["population_limit"] = farmers;
    dm.gameData = GameDataReader::Read(doc.dump()).document;
    town->run = std::make_unique<FixedStepRunner>(*town->world, 1.0 / 30.0);
    town->run->Frames(8);
    BuildingManager& manager = *BuildingManager::Instance;
    // A town to wander round: a hut and towers on the starting spots.
    bool hut = false;
    for (const Ref<BuildingSpot>& s : manager.Spots()) {
        if (s->spotState != SpotState::ON) continue;
        if (!hut) {
            manager.BuildHut(*s, false)->SetState(BuildingState::Active);
            hut = true;
        } else if ((s->x + s->y) % 2 == 0) {
            manager.BuildTower(*s, 1, false)->SetState(BuildingState::Active);
        }
    }
    // Spread the crowd out and let every path and tree settle in. Long enough for a
    // whole gathering trip (up to 16 s and the walk): the first pay of a session looks
    // its upgrade line up in the save once, which is no warm frame's cost.
    for (const Ref<Farmer>& f : WorkerManager::Instance->farmers)
        f->GetTransform().SetPosition({Random::Range(-4.0f, 4.0f), Random::Range(-4.0f, 4.0f), 0});
    town->run->Frames(900);
    if (battle) {
        WaveManager::Instance->StartFirstWave();
        town->run->Frames(300);  // the huts fill, paths to them are found
    }
    return town;
}

void BM_TownsfolkFrame(benchmark::State& state) {
    auto town = MakeTown(static_cast<int>(state.range(0)));
    const long before = dusk::test::AllocationCounter::Count();
    for (auto _ : state) town->run->Frames(1);
    state.counters["allocations_per_frame"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - before) /
        static_cast<double>(state.iterations());
    state.counters["farmers"] = WorkerManager::Instance->GetTotalWorkers();
}
BENCHMARK(BM_TownsfolkFrame)
    ->ArgNames({"farmers"})
    ->Arg(0)
    ->Arg(250)
    ->Unit(benchmark::kMicrosecond);

void BM_TownsfolkBattleFrame(benchmark::State& state) {
    auto town = MakeTown(static_cast<int>(state.range(0)), true);
    const long before = dusk::test::AllocationCounter::Count();
    for (auto _ : state) town->run->Frames(1);
    state.counters["allocations_per_frame"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - before) /
        static_cast<double>(state.iterations());
    state.counters["hidden"] = WorkerManager::Instance->CountPopulation().hidden;
    state.counters["wave_active"] = WaveManager::Instance->IsWaveActive();
}
BENCHMARK(BM_TownsfolkBattleFrame)->ArgNames({"farmers"})->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_EdgeToHutWaitPoint(benchmark::State& state) {
    auto town = MakeTown(4);
    GridGraph& graph = *GridGraph::Of(*town->world);
    const Hut& hut = *BuildingManager::Instance->Huts().front();
    const Vector2 to = hut.pointWait->transform.Position().XY();
    const Vector2 from = graph.NearestWalkable({-23.0f, 0.0f});
    std::vector<Vector2> path;
    path.reserve(256);
    for (auto _ : state) benchmark::DoNotOptimize(graph.FindPath(from, to, path, nullptr));
    state.counters["corners"] = static_cast<double>(path.size());
}
BENCHMARK(BM_EdgeToHutWaitPoint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
