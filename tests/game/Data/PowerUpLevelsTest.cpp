// Power-ups: the unlock price, first purchase and levels, and the five equip slots.
#include "tests/support/EconomyFixture.h"

namespace economy_test {
namespace {

// Checks how a power-up is bought, levelled and given one of the equip slots 0 to 4, both in the
// live object and in the save entries behind it. Tests that need other starting data change the
// fixture's save record first, then call StartGame and work through PowerUp(id). A save entry
// holds the id, level, slot index and equipped flag; Equipped builds a level 1 entry in the given
// slot, while index -1 stands for no slot. Event recorders are created after StartGame, just
// before the actions they watch.
PowerUpSaveData Equipped(const char* id, int index) {
    return {id, 1, index, true};
}

// A power-up without a save entry reports level 0 and slot -1. Cost takes bones, bolts and badges
// in that order, so the unlock is 7 bolts and 1 badge.
TEST_F(EconomyTest, UnownedPowerUpCostsItsUnlockInBoltsAndIsNotSaved) {
    StartGame();
    PowerUpData& gunner = PowerUp("gunner");  // cost 7
    EXPECT_FALSE(gunner.IsOwned());
    EXPECT_EQ(gunner.GetLevel(), 0);
    EXPECT_EQ(gunner.GetIndex(), -1);
    EXPECT_EQ(gunner.GetNextLevelCost(), Cost(0, 7, 1));
    EXPECT_FLOAT_EQ(gunner.CalculateUpgradeBolts(1), 7.0f);
    EXPECT_TRUE(Data().powerUpSaveData.empty()) << "not owned until bought";
}

// The save entry puts gunner at level 1 without a slot, so the next purchase reaches level 2, its
// maximum. It takes 20 bones and 2 badges, leaving 980 and 8, and the 100 bolts stay untouched.
TEST_F(EconomyTest, OwnedPowerUpLevelsCostBonesAndBadgesOnly) {
    save.powerUpSaveData = {{"gunner", 1, -1, false}};
    StartGame();
    PowerUpData& gunner = PowerUp("gunner");
    ASSERT_TRUE(gunner.IsOwned());
    EXPECT_EQ(gunner.GetNextLevelCost(), Cost(20, 0, 2));
    EXPECT_FLOAT_EQ(gunner.CalculateUpgradeBolts(2), 0.0f);
    EXPECT_FLOAT_EQ(gunner.GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(gunner.GetNextLevelValue(), 3.0f);
    EXPECT_EQ(gunner.MaxLevel(), 2);

    EventRecorder events({Events::PowerUpLevel("gunner"), Events::PowerUpUpdate});
    ASSERT_TRUE(gunner.BuyIncrease());
    EXPECT_EQ(gunner.GetLevel(), 2);
    EXPECT_TRUE(gunner.IsMax());
    EXPECT_FLOAT_EQ(Data().bones, 980.0f);
    EXPECT_FLOAT_EQ(Data().bolts, 100.0f);
    EXPECT_FLOAT_EQ(Data().badges, 8.0f);
    EXPECT_EQ(events.seen, std::vector<std::string>{"PowerUp.gunner"}) << "no slot change";
}

// One starting state with its expected outcome: owned goes into the save before the start, and
// equipped and index are what gunner's new entry must hold.
struct FirstPurchaseCase {
    const char* what;
    std::vector<PowerUpSaveData> owned;
    bool equipped;
    int index;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct; without it a case is printed as raw bytes.
void PrintTo(const FirstPurchaseCase& c, std::ostream* out) {
    *out << c.what;
}

class FirstPurchaseTest : public EconomyTest,
                          public ::testing::WithParamInterface<FirstPurchaseCase> {};

// A first purchase appends one entry to the save, which is why back() is gunner's. The price of 7
// bolts and 1 badge is the same whether or not a slot is free.
TEST_P(FirstPurchaseTest, EquipsOnlyWhileASlotIsFree) {
    const FirstPurchaseCase& c = GetParam();
    save.powerUpSaveData = c.owned;
    StartGame();
    PowerUpData& gunner = PowerUp("gunner");
    EventRecorder events({Events::PowerUpLevel("gunner"), Events::PowerUpUpdate});
    PowerUpData* heard = nullptr;
    struct PayloadListener {
        PowerUpData** out;
        void On(PowerUpData* p) { *out = p; }
    } payload{&heard};
    // The subscription works through pointers to payload and heard, so both are declared before it
    // and outlive it.
    EventSubscription listening(Events::PowerUpLevelData("gunner"), &payload, &PayloadListener::On);

    const bool bought = gunner.BuyIncrease();
    listening.Reset();
    ASSERT_TRUE(bought) << c.what;
    EXPECT_TRUE(gunner.IsOwned());
    EXPECT_EQ(gunner.GetLevel(), 0) << "the unlock is level 0";
    EXPECT_FLOAT_EQ(Data().bolts, 93.0f);
    EXPECT_FLOAT_EQ(Data().badges, 9.0f);
    ASSERT_EQ(Data().powerUpSaveData.size(), c.owned.size() + 1);
    const PowerUpSaveData& entry = Data().powerUpSaveData.back();
    EXPECT_EQ(entry.id, "gunner");
    EXPECT_EQ(entry.equiped, c.equipped) << c.what;
    EXPECT_EQ(entry.index, c.index) << c.what;
    EXPECT_EQ(heard, &gunner);
    ASSERT_FALSE(AnalyticsEvents().empty());
    EXPECT_EQ(AnalyticsEvents().back(), "powerup_upgrade_gunner");
    // The order is part of the check: the slot update comes before the level event, and is absent
    // when no slot was given.
    std::vector<std::string> expected;
    if (c.equipped) expected.push_back("PowerUp.Update");
    expected.push_back("PowerUp.gunner");
    EXPECT_EQ(events.seen, expected);
}

// With 0, 1, 2 and 4 taken, the gap at 3 is used rather than a number past the highest. In the
// last case sniper has index -1, so only bomber's slot 0 counts and gunner gets 1.
INSTANTIATE_TEST_SUITE_P(
    Slots, FirstPurchaseTest,
    ::testing::Values(FirstPurchaseCase{"none equipped", {}, true, 0},
                      FirstPurchaseCase{"four equipped, slot 3 free",
                                        {Equipped("sniper", 0), Equipped("bomber", 1),
                                         Equipped("fan", 2), Equipped("ice_cube", 4)},
                                        true,
                                        3},
                      FirstPurchaseCase{
                          "five equipped",
                          {Equipped("sniper", 0), Equipped("bomber", 1), Equipped("fan", 2),
                           Equipped("ice_cube", 3), Equipped("nuke", 4)},
                          false,
                          -1},
                      FirstPurchaseCase{"owned but unequipped ones hold no slot",
                                        {{"sniper", 0, -1, false}, Equipped("bomber", 0)},
                                        true,
                                        1}));

TEST_F(EconomyTest, EquipTakesTheLowestFreeSlotAndUnequipFreesIt) {
    save.powerUpSaveData = {Equipped("sniper", 2),  Equipped("bomber", 0),
                            {"fan", 0, -1, false},  {"ice_cube", 0, -1, false},
                            {"nuke", 0, -1, false}, {"gunner", 0, -1, false}};
    StartGame();
    EventRecorder events({Events::PowerUpUpdate});
    PowerUp("fan").Equip();
    EXPECT_EQ(PowerUp("fan").GetIndex(), 1) << "the gap between 0 and 2";
    EXPECT_TRUE(PowerUp("fan").IsEquiped());
    PowerUp("ice_cube").Equip();
    PowerUp("nuke").Equip();
    EXPECT_EQ(PowerUp("ice_cube").GetIndex(), 3);
    EXPECT_EQ(PowerUp("nuke").GetIndex(), 4);
    PowerUp("gunner").Equip();  // the callers' limit was not kept: slot 0 doubles up
    EXPECT_EQ(PowerUp("gunner").GetIndex(), 0);

    PowerUp("sniper").Unequip();
    EXPECT_FALSE(PowerUp("sniper").IsEquiped());
    EXPECT_EQ(PowerUp("sniper").GetIndex(), -1);
    // Bomber still holds slot 0 after gunner leaves it, so the lowest free slot is now 2.
    PowerUp("gunner").Unequip();
    PowerUp("gunner").Equip();
    EXPECT_EQ(PowerUp("gunner").GetIndex(), 2) << "the slot the sniper left";
    // Five Equip calls and two Unequip calls, with one update each.
    EXPECT_EQ(events.Count("PowerUp.Update"), 7);

    // Gunner is the last entry in the save set up above, so back() reads its index.
    PowerUp("gunner").SetIndex(4);
    EXPECT_EQ(Data().powerUpSaveData.back().index, 4) << "dragging writes the save entry";
}

// With 6 bolts against a price of 7 the purchase is refused as a whole: nothing is deducted and no
// entry is added.
TEST_F(EconomyTest, PowerUpThatCannotBeAffordedStaysUnowned) {
    save.bolts = 6.0f;  // the unlock costs 7
    StartGame();
    EXPECT_FALSE(PowerUp("gunner").BuyIncrease());
    EXPECT_FALSE(PowerUp("gunner").IsOwned());
    EXPECT_TRUE(Data().powerUpSaveData.empty());
    EXPECT_FLOAT_EQ(Data().bolts, 6.0f);
}

}  // namespace
}  // namespace economy_test
