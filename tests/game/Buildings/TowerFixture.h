#pragma once
// The whole game scene, headless, with towers and zombies placed by hand: a
// tower finished at once on a spot, zombies held still where the test puts
// them, a wave marked as running.
#include <tuple>
#include <vector>

#include "game/Buildings/TowerLevel.h"
#include "game/Bullets/Bullet.h"
#include "game/Characters/Enemy.h"
#include "tests/support/BattleFixture.h"

namespace tower_test {

using namespace battle_test;

class TowerTest : public BattleTest {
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

    /// The whole game scene, with its starting town removed so each test places its own
    /// towers.
    void StartTowers(int seed = 11) {
        StartBattle({.wholeScene = true, .seed = seed});
        if (HasFatalFailure()) return;
        ClearTown();
    }

    /// A zombie held still at a map point.
    Enemy& PlaceZombie(Vector3 at) {
        Enemy* enemy = EnemyManager::Instance->SpawnEnemyAt(1, at, 1, EnemyBehavior::Attack);
        EXPECT_NE(enemy, nullptr);
        enemy->speed = 0.0f;
        enemy->DisableMove();
        return *enemy;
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
