#pragma once
// The town fixture with the zombies: the enemy and wave managers, the zombie
// templates and trees, the object pool, and a document with two zombie kinds and
// a wave table.
#include <vector>

#include "game/Characters/Enemy.h"
#include "tests/game/Buildings/TownFixture.h"

namespace wave_test {

using namespace town_test;

class WaveTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        auto& g = document["game_data"];
        auto& s = g["settings"];
        s["auto_start_next_wave"] = true;
        s["gain_coins_when_killing_enemies"] = true;
        s["use_experiment_equations"] = true;
        s["include_base_value_when_scaling_enemies"] = true;
        s["decrease_wave_when_lost"] = 2;
        g["enemies"] = nlohmann::json::array({Record(1, 0, 0, 10), Record(2, 0, 1, 20)});
        // Five waves: the table's minimum; two zombies of kind 1 in the first.
        g["waves_v2"] = {{{0, 1, 2}},
                         {{0, 1, 2}, {90, 2, 1}},
                         {{180, 1, 3}},
                         {{270, 2, 2}},
                         {{0, 1, 1}, {90, 2, 1}}};
        g["upgrades"].push_back({{"id", "upgrade_enemy_bones"},
                                 {"category", "library"},
                                 {"enabled", true},
                                 {"start", 10},
                                 {"step", 5},
                                 {"max", 50}});
    }

    static nlohmann::json Record(int id, int prefab, int group, float health) {
        return {{"id", id},
                {"prefab", prefab},
                {"group", group},
                {"health", health},
                {"rate", 0.5},
                {"size_min", 1},
                {"size_max", 1},
                {"attack_damage", 5},
                {"attack_range", 0.4},
                {"speed", 1.5},
                {"loot_chance", 0.1},
                {"loot_bolt_chance", 0},
                {"loot_bone_value_min", 0},
                {"loot_bone_value_max", 0},
                {"flag", false}};
    }

    /// The town scene with the zombies, started and settled.
    void StartGame(int seed = 7) { StartBattle({.zombies = true, .frames = 10, .seed = seed}); }
    void Seconds(double s) { run->Frames(static_cast<int>(s * 10.0 + 0.5)); }

    /// A zombie of kind `id` at a map point, set up for `wave`.
    Enemy& Spawn(int id, Vector3 at, int wave = 0) {
        Enemy* e = Enemies().SpawnEnemyAt(id, at, wave, EnemyBehavior::Attack);
        EXPECT_NE(e, nullptr) << id;
        return *e;
    }
    std::vector<Enemy*> Alive() {
        std::vector<Enemy*> out;
        for (const Ref<Enemy>& r : Enemies().Enemies())
            if (Enemy* e = r.Get(); e && e->GetGameObject().ActiveInHierarchy() && e->IsAlive())
                out.push_back(e);
        return out;
    }
    int KillAll() {
        int n = 0;
        for (Enemy* e : Alive()) {
            e->Hit(e->Health(), false);
            ++n;
        }
        return n;
    }
    /// Removes every building and farmer, so the lose rule holds.
    void EmptyTown() {
        ClearTown();
        for (const Ref<Farmer>& f : WorkerManager::Instance->farmers)
            if (f) f->GetGameObject().SetActive(false);
    }
};

}  // namespace wave_test
