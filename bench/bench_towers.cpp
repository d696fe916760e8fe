// The battle with the towers firing: the whole game scene, headless, with 60
// active towers on the town's spots and 200 zombies around and among them.
// BM_BattleFrame: one frame (zombies held still with their trees off, towers
// choosing targets and firing, bullets flying and hitting, effects playing). BM_RangeTriggers: the
// physics step alone while every zombie moves, so the 60 range triggers keep
// their lists by enter and leave at full load. Counters: time per frame or
// step, shots fired per frame, trigger lists' entries, heap allocations per
// frame once warm (the goal is 0).
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Tower.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/EffectManager.h"
#include "game/Scenes/GameScene.h"

namespace {

using namespace dusk;
using namespace dusk::game;
using nlohmann::json;

constexpr int kTowers = 60;
constexpr int kZombies = 200;

json Document() {
    json doc = json::parse(R"({"version": 1, "game_data": {
        "settings": {"start_bones": 0, "start_bolts": 0, "auto_start_next_wave": false,
                     "ads_settings": {}, "tower_level_upgrade": [], "population_growth": [0],
                     "languages": [], "time_modifiers": [], "tutorial_enabled": false,
                     "extended_spots_max_x": 9, "extended_spots_max_y": 9,
                     "starting_spots_x_start": -4, "starting_spots_x_end": 4,
                     "starting_spots_y_start": -4, "starting_spots_y_end": 4,
                     "tower_build": 1, "tower_damage": 10, "tower_rof": 1, "tower_range": 2,
                     "tower_critical": 0.05, "tower_bullet_speed": 2.5,
                     "show_pew_when_towers_are_firing": true},
        "notifications": {"enabled": false}, "waves_v2": [], "quests": [], "powerups": [],
        "upgrade_bones": [10], "upgrade_bolts": [10], "upgrade_badges": [1],
        "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [100],
        "victory": {"rewards": []},
        "enemies": [{"id": 1, "prefab": 0, "group": 0, "health": 100000000, "rate": 0,
                     "size_min": 1, "size_max": 1, "attack_damage": 0, "attack_range": 0.3,
                     "speed": 0}],
        "upgrades": [
            {"id": "tower_guns", "category": "towers", "enabled": true, "start": 2, "step": 0, "max": 2},
            {"id": "tower_hp", "category": "towers", "enabled": true, "start": 100, "step": 0, "max": 100},
            {"id": "single_tower_damage", "category": "towers", "enabled": true, "start": 10, "step": 5, "max": 100}]
    }})");
    return doc;
}

struct Battle {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<FixedStepRunner> run;
    std::vector<Tower*> towers;
    std::vector<Enemy*> zombies;
    std::vector<Vector3> homes;
    float t = 0.0f;

    Battle() {
        Log::SetLevel(LogLevel::Error);
        Random::InitState(3);
        GameScene::RegisterIfMissing(world->Scenes());
        auto& dm = world->CreateObject("DataManager").AddComponent<DataManager>();
        world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        dm.data.userId = "11111111-2222-4333-8444-555555555555";
        dm.data.userInited = true;
        dm.gameData = GameDataReader::Read(Document().dump()).document;
        run = std::make_unique<FixedStepRunner>(*world, 1.0 / 60.0);
        run->Frames(10);
        AddZombies();
        BuildingManager& town = *BuildingManager::Instance;
        for (int y = -4; y <= 4 && static_cast<int>(towers.size()) < kTowers; ++y)
            for (int x = -4; x <= 4 && static_cast<int>(towers.size()) < kTowers; ++x) {
                BuildingSpot* spot = town.SpotAt(x, y);
                if (!spot || spot->spotState == SpotState::BUILT) continue;
                Tower* tower = town.BuildTower(*spot, 1 + (x + y + 8) % 9, false);
                if (!tower) continue;
                tower->AddBuildTime(1000.0f);
                towers.push_back(tower);
            }
        for (int i = 0; i < kZombies; ++i) {
            const float a = static_cast<float>(i) * 2.39996f;
            const float r = 0.5f + 3.5f * std::sqrt(static_cast<float>(i) / kZombies);
            const Vector3 at{r * std::cos(a), r * std::sin(a), 0.0f};
            Enemy* z = EnemyManager::Instance->SpawnEnemyAt(1, at, 1, EnemyBehavior::Attack);
            if (!z) continue;
            z->speed = 0.0f;
            z->DisableMove();
            // Held still and not thinking: the zombies' own cost is bench_wave's; this one
            // measures what the towers add to a frame.
            if (BehaviorTree* tree = z->Tree()) tree->SetEnabled(false);
            zombies.push_back(z);
            homes.push_back(at);
        }
        run->Frames(240);  // warm: the pools have grown to the battle's needs
    }

    // A plain zombie kind where the scene has none: the shape, the enemy, no looks.
    void AddZombies() {
        if (!WaveManager::Instance) world->CreateObject("WaveManager").AddComponent<WaveManager>();
        if (EnemyManager::Instance) return;
        const Template* zombie = world->Templates().Register("BenchZombie", [](GameObject& root) {
            root.tag = "Enemy";
            root.AddComponent<Enemy>();
            root.AddComponent<CircleCollider2D>(0.15f, Collider2D::Definition{.isTrigger = true});
        });
        auto& manager = world->CreateObject("EnemyManager").AddComponent<EnemyManager>();
        manager.enemyPrefab = {zombie};
        manager.enemyContainer = &world->CreateObject("Zombies");
        run->Frames(1);
    }

    /// Every zombie on a small circle around its place, so trigger pairs change.
    void Wiggle() {
        t += 1.0f / 60.0f;
        for (size_t i = 0; i < zombies.size(); ++i) {
            const float phase = t * 1.5f + static_cast<float>(i);
            zombies[i]->GetTransform().SetPosition(
                homes[i] + Vector3{0.6f * std::cos(phase), 0.6f * std::sin(phase), 0.0f});
        }
    }

    size_t InRange() const {
        size_t n = 0;
        for (const Tower* tower : towers) n += tower->Enemies().size();
        return n;
    }
};

// One battle for both benchmarks, left to the end of the process: building it takes a
// few seconds, and the program's exit is its teardown.
Battle& TheBattle() {
    static Battle* battle = new Battle();
    return *battle;
}

void BM_BattleFrame(benchmark::State& state) {
    Battle& battle = TheBattle();
    const int played0 = EffectManager::Instance->Played();
    const long alloc0 = dusk::test::AllocationCounter::Count();
    long frames = 0;
    for (auto _ : state) {
        battle.run->Frames(1);
        ++frames;
    }
    state.counters["towers"] = static_cast<double>(battle.towers.size());
    state.counters["zombies"] = static_cast<double>(battle.zombies.size());
    state.counters["effects/frame"] =
        static_cast<double>(EffectManager::Instance->Played() - played0) / frames;
    state.counters["inRange"] = static_cast<double>(battle.InRange());
    state.counters["allocs/frame"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - alloc0) / frames;
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_RangeTriggers(benchmark::State& state) {
    Battle& battle = TheBattle();
    PhysicsWorld& physics = PhysicsWorld::Of(*battle.world);
    for (int i = 0; i < 120; ++i) {
        battle.Wiggle();
        physics.Step();
    }
    const long alloc0 = dusk::test::AllocationCounter::Count();
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        battle.Wiggle();
        state.ResumeTiming();
        physics.Step();
        ++steps;
    }
    state.counters["inRange"] = static_cast<double>(battle.InRange());
    state.counters["allocs/step"] =
        static_cast<double>(dusk::test::AllocationCounter::Count() - alloc0) / steps;
}
BENCHMARK(BM_RangeTriggers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
