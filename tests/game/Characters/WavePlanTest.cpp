/*
 * Checks the arithmetic behind waves without a scene: how many zombies an entry gives, in what
 * order they spawn, which table row a wave uses and how enemy stats grow. `Choose` picks the row
 * and a modifier, and `Build` turns a row and a modifier into a spawn list using the same rounding
 * that `Count` shows. The comparisons are mostly exact, so a change from float to double or in the
 * order of terms can break them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Random.h"
#include "game/Data/EnemyData.h"
#include "game/Data/WavePlan.h"

namespace {

using namespace dusk;
using namespace dusk::game;

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Negative, NaN and infinite
// products give 0, and a huge one is cut to `kMaxEntryCount`.
TEST(WavePlan, CountsRoundHalvesToEvenInSinglePrecision) {
    struct Case {
        float base, modifier;
        int count;
    } cases[] = {
        {2.5f, 1.0f, 2},
        {3.5f, 1.0f, 4},
        {0.5f, 1.0f, 0},
        {1.5f, 1.0f, 2},
        {2.4f, 1.0f, 2},
        {2.6f, 1.0f, 3},
        {0.0f, 1.0f, 0},
        {-3.0f, 1.0f, 0},
        // 10 × 1.15f is exactly 11.5 in float, to even 12; in double it is 11.4999998 → 11.
        {10.0f, 1.15f, 12},
        {2.0f, 1.25f, 2},
        {6.0f, 1.25f, 8},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 0},
        {std::numeric_limits<float>::infinity(), 1.0f, 0},
        {1e9f, 1.0f, WavePlan::kMaxEntryCount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WavePlan::Count(c.base, c.modifier), c.count) << c.base << " x " << c.modifier;
}

TEST(WavePlan, SpawnListInterleavesTheEntriesOnePerPass) {
    std::vector<EnemySpawn> out;
    // An entry is angle, id, count, while a spawn is id, angle. The first pass takes 7, 8 and 9,
    // the second 7 and 9, and the third the last 9.
    const WaveData wave = {{0, 7, 2}, {90, 8, 1}, {180, 9, 3}};
    EXPECT_EQ(WavePlan::Build(wave, 1.0f, out), 6);
    const std::vector<EnemySpawn> expected = {{7, 0}, {8, 90},  {9, 180},
                                              {7, 0}, {9, 180}, {9, 180}};
    EXPECT_EQ(out, expected);
}

TEST(WavePlan, UnusableEntriesAreSkippedAndTheRestKeepTheirOrder) {
    std::vector<EnemySpawn> out;
    const WaveData wave = {{0, 1},            // too short
                           {0, 3e10f, 2},     // id outside 32 bits
                           {45, 2.9f, 1},     // id truncated to 2
                           {90, 4, 0.4f},     // rounds to none
                           {270, 5, 1, 99}};  // extra numbers are ignored
    EXPECT_EQ(WavePlan::Build(wave, 1.0f, out), 2);
    const std::vector<EnemySpawn> expected = {{2, 45}, {5, 270}};
    EXPECT_EQ(out, expected);
}

TEST(WavePlan, WavesPastTheTableReuseTheLastFiveAndGrow) {
    // `Choose` is given no generator, so seeding the shared one makes the draws below repeatable.
    Random::InitState(3);
    // Wave 4 is inside a table of ten, so it keeps its own row and a modifier of exactly 1.
    EXPECT_EQ(WavePlan::Choose(4, 10, 0.05f).index, 4);
    EXPECT_EQ(WavePlan::Choose(4, 10, 0.05f).modifier, 1.0f);
    bool seen[10] = {};
    for (int i = 0; i < 200; ++i) {
        const WaveChoice c = WavePlan::Choose(12, 10, 0.05f);
        // The last five of ten rows are 5 to 9. Wave 12 is three past row 9, hence the 1.15 below.
        ASSERT_GE(c.index, 5);
        ASSERT_LE(c.index, 9);
        seen[c.index] = true;
        EXPECT_EQ(c.modifier, 1.0f + 0.05f * 3.0f);
    }
    for (int i = 5; i < 10; ++i) EXPECT_TRUE(seen[i]) << i;
    // A table shorter than five can still be played past its end.
    const WaveChoice shortTable = WavePlan::Choose(6, 3, 0.05f);
    // Five back from the end of three rows would be -2, so the range has to start at 0.
    EXPECT_GE(shortTable.index, 0);
    EXPECT_LT(shortTable.index, 3);
    // An empty table has no row to give, and -1 must be checked for before it is used as an index.
    EXPECT_EQ(WavePlan::Choose(0, 0, 0.05f).index, -1);
}

TEST(EnemyData, ScalingFollowsTheChosenEquationsInSinglePrecision) {
    EnemyData d;
    d.id = 1;
    d.health = 30.0f;
    d.attackDamage = 4.0f;
    d.rate = 0.15f;
    struct Case {
        int wave;
        bool experiment, includeBase;
        float attack, health;
    } cases[] = {
        {0, true, true, 4.0f, 30.0f},
        {0, true, false, 4.0f, 30.0f},
        {0, false, false, 4.0f, 30.0f},
        {10, true, true, 4.0f + 0.15f * 10.0f * 4.0f, 30.0f + 0.15f * 10.0f * 30.0f},
        {10, true, false, 4.0f + 0.15f * 10.0f, 30.0f + 0.15f * 10.0f},
        {10, false, true, 4.0f, 30.0f + 0.15f * 10.0f},
        {7, true, true, 4.0f + 0.15f * 7.0f * 4.0f, 30.0f + 0.15f * 7.0f * 30.0f},
    };
    // At wave 10 the growth is 0.15 × 10 = 1.5. Times the base it takes attack from 4 to 10 and
    // health from 30 to 75; without the base they become 5.5 and 31.5. The row with `experiment`
    // off leaves attack at 4 and adds a plain 1.5 to health.
    for (const Case& c : cases) {
        const EnemyStats s = d.Scale(c.wave, c.experiment, c.includeBase);
        EXPECT_EQ(s.attackDamage, c.attack) << c.wave << c.experiment << c.includeBase;
        EXPECT_EQ(s.health, c.health) << c.wave << c.experiment << c.includeBase;
    }
    // At wave 10 the full equation is 75: near enough to check the order of the terms.
    EXPECT_FLOAT_EQ(d.Scale(10, true, true).health, 75.0f);
}

TEST(EnemyData, HealthThatScalesToNothingBecomesOne) {
    EnemyData d;
    d.health = 10.0f;
    d.rate = -0.5f;
    EXPECT_EQ(d.Scale(4, true, true).health, 1.0f);  // 10 − 20
    EXPECT_EQ(d.Scale(2, true, true).health, 1.0f);  // exactly 0
    d.health = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a bare `health <= 0` test would let it through.
    EXPECT_EQ(d.Scale(0, false, false).health, 1.0f);
}

}  // namespace
