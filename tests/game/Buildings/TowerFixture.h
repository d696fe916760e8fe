#pragma once
// The whole game scene, headless, with towers and zombies placed by hand: a
// tower finished at once on a spot, zombies held still where the test puts
// them, a wave marked as running.
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/TowerLevel.h"
#include "game/Bullets/Bullet.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Managers/EffectManager.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Obstacles/SegmentManager.h"
#include "game/Scenes/GameScene.h"
#include "tests/support/EconomyFixture.h"

namespace tower_test {

using namespace economy_test;

class TowerTest : public EconomyTest {
protected:
    void SetUp() override {
        auto& s = document["game_data"]["settings"];
        s["extended_spots_max_x"] = 7;
        s["extended_spots_max_y"] = 7;
        s["starting_spots_x_start"] = -2;
        s["starting_spots_x_end"] = 2;
        s["starting_spots_y_start"] = -2;
        s["starting_spots_y_end"] = 2;
        s["population_growth"] = {0};
        s["tutorial_enabled"] = false;
        s["tower_build"] = 4;
        s["tower_damage"] = 10;
        s["tower_rof"] = 1;
        s["tower_range"] = 2;
        s["tower_critical"] = 0.0;
        s["tower_bullet_speed"] = 2.5;
        s["show_pew_when_towers_are_firing"] = true;
        s["enable_tower_target"] = true;
        // One sturdy zombie kind; its speed is held at 0 by the tests.
        document["game_data"]["enemies"] = nlohmann::json::array({{{"id", 1},
                                                                   {"prefab", 0},
                                                                   {"group", 0},
                                                                   {"health", 1000},
                                                                   {"rate", 0},
                                                                   {"size_min", 1},
                                                                   {"size_max", 1},
                                                                   {"attack_damage", 0},
                                                                   {"attack_range", 0.3},
                                                                   {"speed", 0}}});
        auto& upgrades = document["game_data"]["upgrades"];
        // The base document's range and health lines are of another scale; the tower's
        // lines start where the shipped document has them.
        upgrades = nlohmann::json::array();
        const std::tuple<const char*, float, float> lines[] = {
            {"tower_range", 100, 5},        {"tower_hp", 100, 25},
            {"tower_guns", 1, 0.5f},        {"upgrade_rate_of_fire", 100, 2},
            {"upgrade_critical_hit", 0, 1}, {"single_tower_damage", 10, 5}};
        for (auto [id, start, step] : lines)
            upgrades.push_back({{"id", id},
                                {"category", "towers"},
                                {"enabled", true},
                                {"start", start},
                                {"step", step},
                                {"max", 1000}});
    }

    void StartTowers(int seed = 11) {
        Random::InitState(seed);
        world = std::make_unique<World>();
        GameScene::RegisterIfMissing(world->Scenes());
        dm = &world->CreateObject("DataManager").AddComponent<DataManager>();
        world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        dm->data = save;
        GameDataReadResult read = GameDataReader::Read(document.dump());
        ASSERT_TRUE(read.document) << read.error;
        dm->gameData = std::move(read.document);
        run = std::make_unique<FixedStepRunner>(*world, 0.1);
        run->Frames(8);
        ASSERT_TRUE(BuildingManager::Instance);
        ASSERT_TRUE(EffectManager::Instance);
        AddZombies();
        ClearTown();
    }

    /// A plain zombie kind (its shape tagged "Enemy") and the managers that hold it,
    /// where the scene does not have them.
    void AddZombies() {
        if (!WaveManager::Instance) world->CreateObject("WaveManager").AddComponent<WaveManager>();
        if (EnemyManager::Instance) return;
        const Template* zombie = world->Templates().Register("TestZombie", [](GameObject& root) {
            root.tag = "Enemy";
            root.AddComponent<Enemy>();
            root.AddComponent<CircleCollider2D>(0.15f, Collider2D::Definition{.isTrigger = true});
        });
        auto& manager = world->CreateObject("EnemyManager").AddComponent<EnemyManager>();
        manager.enemyPrefab = {zombie};
        manager.enemyContainer = &world->CreateObject("Zombies");
        run->Frames(1);
    }

    /// Removes the starting town, so each test places its own towers.
    void ClearTown() {
        const std::vector<Ref<Building>> all = BuildingManager::Instance->Buildings();
        for (const Ref<Building>& b : all) {
            b->RemoveBuilding(true);
            world->Destroy(&b->GetGameObject());
        }
        run->Frames(1);
    }

    /// A tower at grid cell (x, y), finished at once (Active) unless `finish` is false.
    Tower& PlaceTower(int x, int y, int level = 1, bool finish = true) {
        BuildingSpot* spot = BuildingManager::Instance->SpotAt(x, y);
        EXPECT_NE(spot, nullptr);
        Tower* tower = BuildingManager::Instance->BuildTower(*spot, level, false);
        EXPECT_NE(tower, nullptr);
        if (finish) tower->AddBuildTime(1000.0f);
        return *tower;
    }

    /// A zombie held still at a map point.
    Enemy& PlaceZombie(Vector3 at) {
        Enemy* enemy = EnemyManager::Instance->SpawnEnemyAt(1, at, 1, EnemyBehavior::Attack);
        EXPECT_NE(enemy, nullptr);
        enemy->speed = 0.0f;
        enemy->DisableMove();
        return *enemy;
    }

    void SetWave(bool active) {
        WaveManagerTestAccess::SetWaveActive(*WaveManager::Instance, active);
    }

    /// The shots now in flight.
    std::vector<Bullet*> Shots() const {
        std::vector<Bullet*> out;
        if (GameObject* c = EffectManager::Instance->shotContainer.Get())
            for (GameObject* child : c->Children())
                if (auto* b = child->GetComponent<Bullet>(); b && child->ActiveInHierarchy())
                    out.push_back(b);
        return out;
    }
};

}  // namespace tower_test
