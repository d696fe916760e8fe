// The town's two whole-grid passes: a full spot evaluation (CheckAvailableSpots)
// and every wall re-matching its shape (UpdateWalls), on the built-in 11 × 13
// grid and a 41 × 41 one, with a wall on every other spot.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Obstacles/SegmentManager.h"
#include "game/Scenes/EconomySetup.h"
#include "game/Scenes/TownSetup.h"

namespace {

using namespace dusk;
using namespace dusk::game;

// Keeps a world and the runner that steps it together for one benchmark run. The runner is built
// on a reference to the world, so it is declared second: members are destroyed in reverse order,
// and the runner goes first.
struct Town {
    std::unique_ptr<World> world;
    std::unique_ptr<FixedStepRunner> run;
};

// Fills in the settings and unlocked spots before any frame runs, then steps the world and places
// walls through the manager. The fixed seed repeats the same random sequence on every call.
std::unique_ptr<Town> MakeTown(int columns, int rows) {
    auto town = std::make_unique<Town>();
    Random::InitState(1);
    town->world = std::make_unique<World>();
    town->world->Scenes().Register("GameScene", [](Scene&) {
        World& w = World::Current();
        AddTown(w);
        AddEconomyManagers(w.CreateObject("Managers"));
    });
    auto& dm = town->world->CreateObject("DataManager").AddComponent<DataManager>();
    dm.data.userInited = true;
    nlohmann::json doc = nlohmann::json::parse(R"({"version": 26, "game_data": {
        "settings": {"ads_settings": {}, "tower_level_upgrade": [], "population_growth": [4],
                     "languages": [], "time_modifiers": [], "tutorial_enabled": false},
        "notifications": {"enabled": false}, "enemies": [], "waves_v2": [], "upgrades": [],
        "upgrade_bones": [], "upgrade_bolts": [], "upgrade_badges": [],
        "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [], "quests": [],
        "powerups": [], "victory": {"rewards": []}}})");
    // The same two numbers bound the loops below, so the grid size in the settings and the
    // unlocked cells must change together.
    doc["game_data"]["settings"]["extended_spots_max_x"] = columns;
    doc["game_data"]["settings"]["extended_spots_max_y"] = rows;
    // The whole grid unlocked, so every spot takes part.
    for (int y = SegmentManager::FirstCell(rows); y < SegmentManager::FirstCell(rows) + rows; ++y)
        for (int x = SegmentManager::FirstCell(columns);
             x < SegmentManager::FirstCell(columns) + columns; ++x)
            dm.data.buildingSpotsSaveData.push_back({x, y});
    dm.gameData = GameDataReader::Read(doc.dump()).document;
    town->run = std::make_unique<FixedStepRunner>(*town->world, 0.1);
    // Instance is dereferenced unchecked right after, so these frames must have brought the town
    // up.
    town->run->Frames(8);
    BuildingManager& manager = *BuildingManager::Instance;
    // Rows whose y is a multiple of 3 are filled, the rest are a checkerboard: (0, 3) and (1, 1)
    // get a wall, (1, 2) does not. About two thirds of a full grid.
    for (const Ref<BuildingSpot>& s : manager.Spots())
        if ((s->x + s->y) % 2 == 0 || s->y % 3 == 0) manager.BuildWall(*s, false);
    town->run->Frames(2);
    return town;
}

void BM_CheckAvailableSpots(benchmark::State& state) {
    auto town = MakeTown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    SegmentManager& segments = *SegmentManager::Instance;
    // Each pass starts from the state the previous one left; building the town stays outside the
    // timed loop.
    for (auto _ : state) segments.CheckAvailableSpots();
    state.counters["spots"] = static_cast<double>(BuildingManager::Instance->Spots().size());
    state.counters["walls"] = static_cast<double>(BuildingManager::Instance->Walls().size());
}
// 143 cells against 1,681, about 12 times as many, shows how the cost grows.
BENCHMARK(BM_CheckAvailableSpots)->Args({11, 13})->Args({41, 41})->Unit(benchmark::kMicrosecond);

void BM_UpdateWalls(benchmark::State& state) {
    auto town = MakeTown(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    BuildingManager& manager = *BuildingManager::Instance;
    for (auto _ : state) manager.UpdateWalls();
    // Divide the time by this count for the cost per wall.
    state.counters["walls"] = static_cast<double>(manager.Walls().size());
}
BENCHMARK(BM_UpdateWalls)->Args({11, 13})->Args({41, 41})->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it stays outside the unnamed namespace.
BENCHMARK_MAIN();
