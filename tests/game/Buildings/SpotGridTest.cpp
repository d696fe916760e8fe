/*
 * Checks the grid of building spots: its numbering and positions, the starting area, and how spots
 * change between OFF, EXTEND, ON and BUILT. SegmentManager works out the states from the highest
 * wave, the unlocked spots and whether a wave is running. The tests call CheckAvailableSpots after
 * changing those inputs, then read the spots back.
 */
#include <gtest/gtest.h>

#include "tests/game/Buildings/TownFixture.h"

namespace town_test {

// The results match (1 - count) / 2 in integer division: 8 gives -7 / 2 = -3, not -4. An even
// count therefore has one more cell on the positive side, here -3 to 4.
TEST(SegmentManager, FirstCellTruncatesTowardZero) {
    struct Case {
        int count, first;
    } cases[] = {{7, -3}, {8, -3}, {5, -2}, {1, 0}, {2, 0}};
    for (const Case& c : cases) EXPECT_EQ(SegmentManager::FirstCell(c.count), c.first) << c.count;
}

// Seven columns by five rows make 35 slots, with slot = (y + 2) * 7 + (x + 3). Saved buildings
// refer to their spot by this number, so another order would put them on the wrong spots.
TEST_F(TownTest, GridSlotsRunRowByRowFromTheLowestRow) {
    StartTown();
    const auto& spots = Town().Spots();
    ASSERT_EQ(spots.size(), 35u);
    EXPECT_EQ(spots[0]->x, -3);
    EXPECT_EQ(spots[0]->y, -2);
    EXPECT_EQ(spots[7]->x, -3);
    EXPECT_EQ(spots[7]->y, -1);
    for (size_t i = 0; i < spots.size(); ++i) EXPECT_EQ(spots[i]->buildingSlot, (int)i);
    Vector3 p = Spot(2, -1).GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 1.54f);
    EXPECT_FLOAT_EQ(p.y, -0.77f);
}

TEST_F(TownTest, NewTownGetsItsStartingAreaAndSixWallsKeptInTheSave) {
    StartTown();
    int on = 0, built = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            const SpotState s = Spot(x, y).spotState;
            on += s == SpotState::ON;
            built += s == SpotState::BUILT;
        }
    // The six walls leave three of the nine spots open: the hut spot and the two tower spots
    // checked below.
    EXPECT_EQ(on + built, 9);
    EXPECT_EQ(built, 6);
    EXPECT_EQ(Town().Walls().size(), 6u);
    EXPECT_EQ(Spot(0, 0).buildRestriction, BuildRestriction::Hut);
    EXPECT_EQ(Spot(0, 1).buildRestriction, BuildRestriction::Tower);
    EXPECT_EQ(Spot(0, -1).buildRestriction, BuildRestriction::Tower);
    EXPECT_EQ(Spot(2, 0).spotState, SpotState::OFF);
    // Captured at the end of the first pass, so a crash before any other save keeps them.
    ASSERT_EQ(Data().buildingSaveData.size(), 6u);
    for (const BuildingSaveData& r : Data().buildingSaveData) {
        EXPECT_EQ(r.buildingType, BuildingType::Wall);
        EXPECT_EQ(r.buildingState, BuildingState::Active);
    }
}

TEST_F(TownTest, ExtendedSpotsAppearFromWaveTwoAndUnlockOnlyOnce) {
    save.highestWave = 1;
    StartTown();
    for (const Ref<BuildingSpot>& s : Town().Spots()) EXPECT_NE(s->spotState, SpotState::EXTEND);

    Data().highestWave = 2;
    SegmentManager::Instance->CheckAvailableSpots();
    run->Frames(1);
    BuildingSpot& edge = Spot(2, 1);
    EXPECT_EQ(edge.spotState, SpotState::EXTEND);
    // Not yet next to an open spot, so it is not on offer; unlocking (2, 1) is what makes it
    // EXTEND.
    EXPECT_EQ(Spot(3, 1).spotState, SpotState::OFF);
    EXPECT_EQ(SegmentManager::Instance->SpotPrice(edge), 20);

    const size_t unlocked = Data().buildingSpotsSaveData.size();
    EventRecorder events({Events::SpotUnlocked});
    EXPECT_TRUE(SegmentManager::Instance->UnlockSpot(edge));
    EXPECT_FALSE(SegmentManager::Instance->UnlockSpot(edge));  // a double press buys once
    EXPECT_EQ(Data().buildingSpotsSaveData.size(), unlocked + 1);
    EXPECT_EQ(events.Count("Spot.Unlocked"), 1);
    run->Frames(2);
    EXPECT_EQ(edge.spotState, SpotState::ON);
    EXPECT_EQ(Spot(3, 1).spotState, SpotState::EXTEND);
}

// Prices grow outwards through the list, and a spot further out than the list reaches takes the
// last entry, here 10. With no prices at all the result is -1.
TEST_F(TownTest, SpotPriceBeyondTheListUsesTheOutermostPrice) {
    document["game_data"]["possible_spots_bolt_price"] = {0, 10};
    StartTown();
    EXPECT_EQ(SegmentManager::Instance->SpotPrice(Spot(3, 2)), 10);
    Game().possibleSpotsBoltsPrice = std::vector<int>{};
    EXPECT_EQ(SegmentManager::Instance->SpotPrice(Spot(3, 2)), -1);
}

TEST_F(TownTest, EverySpotIsOffDuringAWave) {
    StartTown();
    auto& waves = world->CreateObject("Waves").AddComponent<WaveManager>();
    run->Frames(1);
    WaveManagerTestAccess::SetWaveActive(waves, true);
    SegmentManager::Instance->CheckAvailableSpots();
    // Spots that carry a wall go OFF as well; the next check after the wave returns them to BUILT.
    for (const Ref<BuildingSpot>& s : Town().Spots()) EXPECT_EQ(s->spotState, SpotState::OFF);
    WaveManagerTestAccess::SetWaveActive(waves, false);
    SegmentManager::Instance->CheckAvailableSpots();
    EXPECT_EQ(Spot(0, 0).spotState, SpotState::ON);
    EXPECT_EQ(Town().Walls().front()->Spot()->spotState, SpotState::BUILT);
}

}  // namespace town_test
