// A zombie killed in the game scene leaves a bag by its record's chance: the whole
// scene as the game builds it, zombies spawned and hit to death, no hand call of the
// drop. The chance is read from the configuration and the draw is seeded.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/Characters/Enemy.h"
#include "game/Characters/LootBag.h"
#include "tests/support/BattleFixture.h"

namespace loot_test {

using namespace battle_test;

class LootDropTest : public BattleTest {
protected:
    void SetUp() override {
        auto& s = document["game_data"]["settings"];
        s["gain_coins_when_killing_enemies"] = true;
        s["tutorial_enabled"] = false;
        s["population_growth"] = {0};
    }

    void Record(float lootChance, float boltChance) {
        document["game_data"]["enemies"] = nlohmann::json::array({{{"id", 1},
                                                                   {"prefab", 0},
                                                                   {"group", 0},
                                                                   {"health", 10},
                                                                   {"rate", 0},
                                                                   {"size_min", 1},
                                                                   {"size_max", 1},
                                                                   {"attack_damage", 0},
                                                                   {"attack_range", 0.3},
                                                                   {"speed", 0},
                                                                   {"loot_chance", lootChance},
                                                                   {"loot_bolt_chance", boltChance},
                                                                   {"loot_bone_value_min", 0.25},
                                                                   {"loot_bone_value_max", 0.25}}});
    }

    struct Kill {
        Vector3 at;
        float maxHealth;
    };

    /// Spawns and kills `count` zombies, a few at a time so dead bodies go back to the pool.
    /// A wave is marked as running, so the workers shelter instead of looting the bags.
    std::vector<Kill> KillZombies(int count) {
        SetWave(true);
        std::vector<Kill> kills;
        for (int i = 0; i < count; ++i) {
            const Vector3 at{-3.0f + 0.3f * static_cast<float>(i % 20),
                             4.0f + 0.3f * static_cast<float>(i / 20 % 5), 0.0f};
            Enemy* enemy = Enemies().SpawnEnemyAt(1, at, 1, EnemyBehavior::Attack);
            if (!enemy) {
                ADD_FAILURE() << "no zombie spawned";
                return kills;
            }
            kills.push_back({enemy->GetTransform().Position(), enemy->MaxHealth()});
            enemy->Hit(enemy->Health(), false);
            if (i % 10 == 9) run->Frames(20);
        }
        run->Frames(1);
        return kills;
    }
};

TEST_F(LootDropTest, KilledZombiesLeaveBagsByTheirRecordsChance) {
    struct Case {
        float chance;
        int kills;
        int atLeast, atMost;
    };
    // 0.15 of 200: 30 expected, the bounds about three standard deviations out.
    for (const Case c : {Case{0.0f, 40, 0, 0}, Case{1.0f, 40, 40, 40}, Case{0.15f, 200, 15, 45}}) {
        SCOPED_TRACE(c.chance);
        Record(c.chance, 0.0f);
        StartBattle({.wholeScene = true, .seed = 5});
        ASSERT_FALSE(HasFatalFailure());
        const auto kills = KillZombies(c.kills);
        const int bags = static_cast<int>(LootManager::Instance->LootBags().size());
        EXPECT_GE(bags, c.atLeast);
        EXPECT_LE(bags, c.atMost);
    }
}

TEST_F(LootDropTest, ABagLiesWhereItsZombieFellAndHoldsItsShare) {
    Record(1.0f, 0.0f);
    StartBattle({.wholeScene = true, .seed = 5});
    ASSERT_FALSE(HasFatalFailure());
    const auto kills = KillZombies(3);
    const auto& bags = LootManager::Instance->LootBags();
    ASSERT_EQ(bags.size(), kills.size());
    for (size_t i = 0; i < kills.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = bags[i]->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.x, kills[i].at.x);
        EXPECT_FLOAT_EQ(p.y, kills[i].at.y);
        EXPECT_EQ(bags[i]->Bones(), std::nearbyint(0.25f * kills[i].maxHealth));
        EXPECT_EQ(bags[i]->Bolts(), 0.0f);
    }

    // A bolt chance of 1 makes every bag a one-bolt bag.
    Record(1.0f, 1.0f);
    StartBattle({.wholeScene = true, .seed = 5});
    ASSERT_FALSE(HasFatalFailure());
    KillZombies(2);
    ASSERT_EQ(LootManager::Instance->LootBags().size(), 2u);
    for (const Ref<LootBag>& bag : LootManager::Instance->LootBags()) {
        EXPECT_EQ(bag->Bolts(), 1.0f);
        EXPECT_EQ(bag->Bones(), 0.0f);
    }
}

}  // namespace loot_test
