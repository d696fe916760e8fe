// Warm frames of the townsfolk allocate nothing: a crowd wandering and gathering
// between waves, and the same crowd in a wave, panicking, filling a hut and
// running round the town when there is no room left.
#include <gtest/gtest.h>

#include "tests/support/AllocationCounter.h"

#include "tests/game/Characters/TownsfolkFixture.h"

namespace folk_test {

namespace {
long AllocationsOver(FixedStepRunner& run, int frames) {
    const long before = dusk::test::AllocationCounter::Count();
    run.Frames(frames);
    return dusk::test::AllocationCounter::Count() - before;
}
}  // namespace

TEST_F(FolkTest, WarmFramesOfACrowdAllocateNothing) {
    document["game_data"]["settings"]["population_growth"] = {24};
    document["game_data"]["settings"]["population_limit"] = 24;
    document["game_data"]["upgrades"].push_back({{"id", "hut_capacity_population"},
                                                 {"category", "population"},
                                                 {"enabled", true},
                                                 {"start", 4},
                                                 {"step", 1},
                                                 {"max", 5}});
    StartFolk();
    // One hut for a few of them, a tower to walk round.
    int placed = 0;
    for (const Ref<BuildingSpot>& s : Town().Spots()) {
        if (s->spotState != SpotState::ON || Town().BuildingOn(*s)) continue;
        Building* b = placed++ == 0 ? static_cast<Building*>(Town().BuildHut(*s, false))
                                    : Town().BuildTower(*s, 1, false);
        ASSERT_NE(b, nullptr);
        b->SetState(BuildingState::Active);
        if (placed == 2) break;
    }
    for (const Ref<Farmer>& f : People().farmers)
        f->GetTransform().SetPosition({Random::Range(-3.0f, 3.0f), Random::Range(-3.0f, 3.0f), 0});

    run->Frames(300);  // every path, tree and label pool settles in
    EXPECT_EQ(AllocationsOver(*run, 300), 0) << "between waves";

    SetWave(true);
    run->Frames(300);  // the hut fills, the others panic round the town
    EXPECT_GT(People().CountPopulation().hidden, 0);
    EXPECT_EQ(AllocationsOver(*run, 300), 0) << "in a wave";
}

TEST_F(FolkTest, MoreLabelsAtOnceThanEverBeforeReuseTheOldestInsteadOfGrowingThePool) {
    StartFolk();
    const size_t labels = Loot().LabelCount();
    ASSERT_GE(labels, 16u);  // made at start, with room for a quarter of the population
    const size_t pooled = ObjectPoolManager::Instance->PooledCount();
    const long before = dusk::test::AllocationCounter::Count();
    for (size_t i = 0; i < labels + 5; ++i) Loot().SetupCoinIndicator({0, 0, 0}, 12.0f);
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_EQ(ObjectPoolManager::Instance->PooledCount(), pooled);
}

}  // namespace folk_test
