/*
 * Checks the money and time texts, shuffling, positions on a ring and the choice among weighted
 * actions. For the weights, Choose is given its draw and returns an index, so exact cases can be
 * traced, while Execute makes its own draw and runs the chosen action. The last test switches the
 * executors to the shared generator, a setting that outlives them and so has to be turned off
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "game/Extensions/Misc.h"
#include "game/Extensions/WeightedChanceExecutor.h"

using namespace dusk;
using namespace dusk::game;

// The flag startK shifts the limits between suffixes: 2.5e6 reads 2500 K without it and 3 M with
// it, 2.5 being rounded up. An amount with no suffix still ends in a space.
TEST(Misc, ToMoneyPicksTheFirstMatchingRow) {
    struct Case {
        double amount;
        bool startK;
        const char* text;
    } cases[] = {
        {0, false, "0 "},     {999.6, false, "1000 "},  {1500, false, "1500 "},
        {1400, true, "1 K"},  {999, true, "999 "},      {2.5e6, false, "2500 K"},
        {2.5e6, true, "3 M"}, {2.5e9, false, "2500 M"}, {2.5e9, true, "2500 M"},
        {7e12, false, "7 G"}, {3e15, true, "3 T"},      {-20, false, "-20 "},
    };
    for (const Case& c : cases) EXPECT_EQ(Misc::ToMoney(c.amount, c.startK), c.text) << c.amount;
}

// Seconds are rounded before they are split, so 119.6 becomes 120 and reads 2:00, not 1:60.
// Negative times count as 0, and hours stay in the minutes.
TEST(Misc, ToTimeWritesMinutesAndTwoDigitSeconds) {
    struct Case {
        double seconds;
        bool onlyMinutes;
        const char* text;
    } cases[] = {{125, false, "2:05"},  {125, true, "2"},      {-3, false, "0:00"},
                 {0, false, "0:00"},    {59.4, false, "0:59"}, {119.6, false, "2:00"},
                 {3600, false, "60:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(Misc::ToTime(c.seconds, c.onlyMinutes), c.text) << c.seconds;
}

TEST(Misc, ShuffleKeepsEveryElement) {
    std::vector<int> v(50);
    std::iota(v.begin(), v.end(), 0);
    Misc::Shuffle(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Equality with 0 to 49 after sorting proves that nothing was lost or doubled; it does not
    // check that the order changed.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[i], i);
}

TEST(Misc, RandomizePositionStaysOnTheRing) {
    for (int i = 0; i < 200; ++i) {
        Vector3 p = Misc::RandomizePosition({1, 2, 5}, 3, 4);
        float d = Vector2::Distance(p.XY(), {1, 2});
        // The small margin allows for single-precision rounding at both radii.
        ASSERT_GE(d, 3 - 1e-4);
        ASSERT_LE(d, 4 + 1e-4);
        ASSERT_EQ(p.z, 5);
    }
}

TEST(WeightedChanceExecutor, WalksTheWeightsInOrder) {
    int called = -1;
    auto make = [&](std::vector<double> weights) {
        std::vector<WeightedChanceParam> params;
        for (size_t i = 0; i < weights.size(); ++i)
            params.push_back({[&called, i] { called = static_cast<int>(i); }, weights[i]});
        return WeightedChanceExecutor(params, 7);
    };
    // Weights 1, 0, 3 and a draw of 0.5: x = 2 → 1 → 1 → -2, the third runs.
    EXPECT_EQ(make({1, 0, 3}).Choose(0.5), 2);
    EXPECT_EQ(make({1, 0, 3}).Choose(0.0), 0);
    // The draw is scaled by the weight sum, 0.25 × 4 = 1, and taking off the first weight leaves
    // 0, which already ends the walk.
    EXPECT_EQ(make({1, 0, 3}).Choose(0.25), 0) << "x reaching exactly 0 picks that action";
    EXPECT_EQ(make({0, 0}).Choose(0.9), 0) << "all weights 0: the first action";
    // With no actions there is no index to give, so the result is −1.
    EXPECT_EQ(make({}).Choose(0.5), -1);
    auto e = make({0, 1});
    e.Execute();
    EXPECT_EQ(called, 1);
}

TEST(WeightedChanceExecutor, OnTheSharedGeneratorTheRunSeedDecides) {
    // Two executors from the same seed pick the same actions; and each draw is the
    // shared generator's, so other draws in between shift the choices as in a real run.
    auto picks = [](int32_t seed) {
        Random::InitState(seed);
        std::vector<int> seen;
        std::vector<WeightedChanceParam> params;
        for (int i = 0; i < 4; ++i) params.push_back({[&seen, i] { seen.push_back(i); }, 1.0});
        WeightedChanceExecutor e(params);
        for (int n = 0; n < 32; ++n) e.Execute();
        // The generator's state is returned with the picks, so equal seeds must also have used up
        // the same draws.
        return std::make_pair(seen, Random::State());
    };
    WeightedChanceExecutor::UseSharedGenerator(true);
    const auto a = picks(11), b = picks(11), c = picks(12);
    WeightedChanceExecutor::UseSharedGenerator(false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.first, c.first);
    // Reseeding restores the starting state of the run with seed 11, to be compared with its state
    // after 32 choices.
    Random::InitState(11);
    EXPECT_NE(Random::State(), a.second) << "each choice draws from the shared generator";
}
