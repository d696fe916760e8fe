/*
 * Builds short reward lists, has `Compose` turn them into victory offers, and checks which record
 * each offer points to. An offer holds a pointer into the caller's list, so the tests compare
 * addresses and keep the list alive as long as they read the offers. Wave 0 has its own rule,
 * while waves 2 and 4 draw by chance from a seeded generator.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/Data/VictoryOffers.h"

namespace {

using namespace dusk;
using namespace dusk::game;

VictoryRewards Reward(const char* id, float chance, bool always = false, bool duplicate = false) {
    VictoryRewards r;
    r.id = id;
    r.chance = chance;
    r.defaultAdded = always;
    r.duplicate = duplicate;
    return r;
}

const auto kAllOpen = [](const std::string&) { return true; };

TEST(VictoryOffers, TheFirstWaveRepeatsTheFixedOffersAndShowsOnlyTheMiddle) {
    const std::vector<VictoryRewards> rewards = {Reward("bones", 1, true), Reward("gems", 5),
                                                 Reward("bolts", 1, true)};
    RandomGenerator random(1);
    const auto offers = VictoryOffers::Compose(rewards, 0, kAllOpen, random);
    ASSERT_EQ(offers.size(), 3u);
    // The fixed offers are entries 0 and 2, so three places take 0, 2 and 0 again. Gems is passed
    // over in spite of its higher chance.
    EXPECT_EQ(offers[0].reward, &rewards[0]);
    EXPECT_EQ(offers[1].reward, &rewards[2]);
    EXPECT_EQ(offers[2].reward, &rewards[0]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(offers[i].shown, i == 1);
        EXPECT_EQ(offers[i].preselected, i == 1);
    }
    EXPECT_TRUE(VictoryOffers::Compose({Reward("gems", 5)}, 0, kAllOpen, random).empty())
        << "nothing always offered: no offers rather than an endless loop";
}

TEST(VictoryOffers, LaterWavesDrawTheRestByChanceWithoutRepeatsOrClosedUpgrades) {
    const std::vector<VictoryRewards> rewards = {Reward("bones", 0, true), Reward("gems", 1),
                                                 Reward("tower_hp", 50), Reward("never", 0),
                                                 Reward("bolts", 1)};
    auto towerHpClosed = [](const std::string& id) { return id != "tower_hp"; };
    // With tower_hp closed and one chance at 0, bones, gems and bolts are just enough for three
    // places. Any seed must therefore give the same set, in whatever order.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RandomGenerator random(seed);
        const auto offers = VictoryOffers::Compose(rewards, 4, towerHpClosed, random);
        ASSERT_EQ(offers.size(), 3u);
        std::set<const VictoryRewards*> seen;
        for (const VictoryOffer& o : offers) {
            EXPECT_TRUE(o.shown);
            EXPECT_EQ(o.preselected, o.reward == &rewards[0]);
            EXPECT_NE(o.reward, &rewards[2]) << "an upgrade at its top level is not offered";
            EXPECT_NE(o.reward, &rewards[3]) << "chance 0 is never drawn";
            seen.insert(o.reward);
        }
        EXPECT_EQ(seen.size(), 3u) << "no repeats without `duplicate`";
    }
}

TEST(VictoryOffers, ADuplicableRewardMayFillSeveralPlacesAndAShortListStops) {
    const std::vector<VictoryRewards> rewards = {Reward("bones", 1, false, true)};
    RandomGenerator random(3);
    const auto offers = VictoryOffers::Compose(rewards, 2, kAllOpen, random);
    ASSERT_EQ(offers.size(), 3u);
    for (const VictoryOffer& o : offers) EXPECT_EQ(o.reward, &rewards[0]);
    // Without `duplicate` the single reward is used up after one place, so the result has one
    // offer, not three.
    EXPECT_EQ(VictoryOffers::Compose({Reward("gems", 1)}, 2, kAllOpen, random).size(), 1u);
}

}  // namespace
