/*
 * Checks how many farmers a town gets, where they come from and how they use their huts. Values
 * put into document and save before StartTown shape the first load, where saved farmers come first
 * and the growth table fills up the rest within the population limit. Later changes go through the
 * live Data() and Settings(). The hut tests force the wave flag and step frames, since doors and
 * hidden farmers are updated as the game runs.
 */
#include <gtest/gtest.h>

#include "tests/game/Buildings/TownFixture.h"

namespace town_test {

// The wave is the index into the table, the victory popup adds one, and an index past the end
// takes the last entry: wave 1 gives 3, wave 1 with the popup gives 5, and so does wave 9. An
// empty table gives 0.
TEST_F(TownTest, GrowthTableEntryFollowsTheWave) {
    document["game_data"]["settings"]["population_growth"] = {2, 3, 5};
    StartTown();
    struct Case {
        int wave;
        bool victoryPopup;
        int expected;
    } cases[] = {{0, false, 2}, {1, false, 3}, {1, true, 5}, {2, false, 5}, {9, true, 5}};
    for (const Case& c : cases) {
        Data().wave = c.wave;
        EXPECT_EQ(WorkerManager::Instance->GetFarmerCountSpawn(c.victoryPopup), c.expected)
            << "wave " << c.wave << (c.victoryPopup ? " +1" : "");
    }
    Settings().populationGrowth = std::vector<int>{};
    EXPECT_EQ(WorkerManager::Instance->GetFarmerCountSpawn(false), 0);
}

TEST_F(TownTest, PopulationSpawnsOnceOnTheFirstLoadAndAnnouncesIt) {
    save.wave = 1;
    document["game_data"]["settings"]["population_growth"] = {1, 3};
    // Created before StartTown, because the events counted below are sent during the load.
    EventRecorder events({Events::WorkersChange, Events::SceneInited});
    StartTown();
    WorkerManager& workers = *WorkerManager::Instance;
    EXPECT_TRUE(workers.IsInited());
    // Wave 1 picks the second table entry, 3; Workers.Change is then sent once per farmer.
    EXPECT_EQ(workers.GetTotalWorkers(), 3);
    EXPECT_EQ(events.Count("Workers.Change"), 3);
    EXPECT_EQ(events.Count("Scene.Inited"), 1);
    for (const Ref<Farmer>& f : workers.farmers) {
        EXPECT_EQ(f->GetTransform().Position().x, 0.0f);
        EXPECT_EQ(f->GetTransform().Position().y, 0.0f);
    }

    // After a wave the town is restored again: the population is not.
    Data().wave = 5;
    // Rebuilding the town must not run the first-load spawn again, or each rebuild would add
    // farmers.
    Town().Rebuild();
    run->Frames(1);
    EXPECT_EQ(workers.GetTotalWorkers(), 3);
    EXPECT_EQ(events.Count("Scene.Inited"), 1);
    EXPECT_EQ(events.Count("Workers.Change"), 3);
}

TEST_F(TownTest, SavedFarmersComeBackWithTheirHutsUpToTheLimit) {
    document["game_data"]["settings"]["population_limit"] = 3;
    document["game_data"]["settings"]["population_growth"] = {5};
    BuildingSaveData hut;
    // Slots run row by row over 7 columns: (0, 0) is the fourth column of the third row, 2 * 7 + 3
    // = 17.
    hut.buildingSlot = 17;  // (0, 0), the hut spot of the starting area
    hut.buildingType = BuildingType::Hut;
    hut.buildingState = BuildingState::Active;
    save.buildingSaveData = {hut};
    // The first number picks the home hut: 0 finds the one saved hut, while 7 and -1 match none
    // and leave the farmer without a home. The other two are the position.
    save.farmerSaveData = {{0, 1.5f, -2.0f}, {7, 0.25f, 0.5f}, {-1, 3.0f, 3.0f}, {0, 9, 9}};
    StartTown();
    WorkerManager& workers = *WorkerManager::Instance;
    ASSERT_EQ(Town().Huts().size(), 1u);
    ASSERT_EQ(workers.farmers.size(), 3u);  // the fourth record and the growth meet the limit
    const Hut* home = Town().Huts().front().Get();
    EXPECT_EQ(workers.farmers[0]->homeHut.Get(), home);
    EXPECT_EQ(workers.farmers[1]->homeHut.Get(), nullptr);  // names no hut
    EXPECT_EQ(workers.farmers[2]->homeHut.Get(), nullptr);
    EXPECT_FLOAT_EQ(workers.farmers[0]->GetTransform().Position().x, 1.5f);
    EXPECT_FLOAT_EQ(workers.farmers[0]->GetTransform().Position().y, -2.0f);
    EXPECT_FLOAT_EQ(workers.farmers[1]->GetTransform().Position().y, 0.5f);

    // The limit holds for every later spawn too.
    workers.SpawnWorker();
    workers.SpawnProtectedWorkers(10);
    EXPECT_EQ(workers.GetTotalWorkers(), 3);
}

TEST_F(TownTest, SavedFarmersTopUpToTheGrowthTable) {
    save.farmerSaveData = {{-1, 1.0f, 1.0f}};
    StartTown();
    WorkerManager& workers = *WorkerManager::Instance;
    // One farmer is restored and three are added to reach four. The restored one keeps index 0 and
    // its saved position; the last added stands at x = 0.
    ASSERT_EQ(workers.GetTotalWorkers(), 4);
    EXPECT_FLOAT_EQ(workers.farmers[0]->GetTransform().Position().x, 1.0f);
    EXPECT_FLOAT_EQ(workers.farmers[3]->GetTransform().Position().x, 0.0f);
    workers.SpawnExtraWorkers(2);
    EXPECT_EQ(workers.GetTotalWorkers(), 6);
}

// During a wave the door stays open as long as a farmer whose homeHut is this hut is still
// outside, and closes once none is left to wait for.
TEST_F(TownTest, HutDoorClosesWhenEveryoneIsInAndOpensAfterTheWave) {
    StartTown();
    Hut* hut = Town().BuildHut(Spot(0, 0), false);
    hut->SetState(BuildingState::Active);
    WorkerManager& workers = *WorkerManager::Instance;
    std::vector<Farmer*> family;
    for (int i = 0; i < 3; ++i) {
        family.push_back(workers.farmers[i].Get());
        family.back()->homeHut = hut;
    }
    auto& waves = world->CreateObject("Waves").AddComponent<WaveManager>();
    run->Frames(1);
    EXPECT_TRUE(hut->IsDoorOpen());

    WaveManagerTestAccess::SetWaveActive(waves, true);
    family[0]->HideInHut();
    family[1]->HideInHut();
    run->Frames(2);
    EXPECT_TRUE(hut->IsDoorOpen());  // one of the hut is still outside
    EXPECT_TRUE(hut->doorOpen->ActiveSelf());

    family[2]->transformingToEnemy = true;  // a farmer turning no longer keeps it open
    run->Frames(1);
    EXPECT_FALSE(hut->IsDoorOpen());
    // The flag is cleared and the farmer hidden within the same frame, so no update sees him
    // outside and the door stays closed.
    family[2]->transformingToEnemy = false;
    family[2]->HideInHut();
    run->Frames(1);
    EXPECT_FALSE(hut->IsDoorOpen());
    EXPECT_TRUE(hut->doorClosed->ActiveSelf());
    EXPECT_FALSE(hut->doorOpen->ActiveSelf());

    // The end of the wave opens the door and also brings the family out, with their objects active
    // again.
    WaveManagerTestAccess::SetWaveActive(waves, false);
    run->Frames(1);
    EXPECT_TRUE(hut->IsDoorOpen());
    for (Farmer* f : family) {
        EXPECT_FALSE(f->IsHidingInHut());
        EXPECT_TRUE(f->GetGameObject().ActiveSelf());
    }
}

// The wave is still active at the end, so it is the missing hut and not the end of the wave that
// brings the farmer out. Otherwise he would stay hidden with no hut to release him.
TEST_F(TownTest, NobodyStaysInsideWhenTheLastHutIsGone) {
    StartTown();
    Hut* hut = Town().BuildHut(Spot(0, 0), false);
    hut->SetState(BuildingState::Active);
    auto& waves = world->CreateObject("Waves").AddComponent<WaveManager>();
    run->Frames(1);
    WaveManagerTestAccess::SetWaveActive(waves, true);
    Farmer* farmer = WorkerManager::Instance->farmers[0].Get();
    farmer->homeHut = hut;
    farmer->HideInHut();
    // Gone without sending anyone out (a destruction would do that itself).
    hut->RemoveBuilding(true);
    world->Destroy(&hut->GetGameObject());
    run->Frames(1);
    EXPECT_TRUE(Town().Huts().empty());
    EXPECT_FALSE(farmer->IsHidingInHut());
    EXPECT_TRUE(farmer->GetGameObject().ActiveSelf());
}

}  // namespace town_test
