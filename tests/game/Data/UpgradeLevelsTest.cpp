// Upgrade lines: prices from the three tables (each extrapolation and rounding
// rule in single precision), the top level, the save-entry link and buying.
#include "tests/support/EconomyFixture.h"

namespace economy_test {
namespace {

enum class Currency { Bones, Bolts, Badges };

// One price to check: the test copies table, start and step into the fields of the chosen
// currency, then asks for the price of level.
struct PriceCase {
    const char* what;
    Currency currency;
    std::vector<float> table;
    int start, step, level;
    float expected;
};
// GoogleTest finds this overload through the namespace of PriceCase, so it must stay beside the
// struct; a failure then shows the case's name instead of its raw bytes.
void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << c.what;
}

class PriceTest : public EconomyTest, public ::testing::WithParamInterface<PriceCase> {};

// The row for a level is start + (level − 1) × step, counted from 0, so start 1 and step 2 put
// level 1 on row 1, priced 20. Past the end, the number of excess rows scales the last price: {10,
// 20, 40} at level 4 is row 3, one beyond, which gives 1 × 1.05 × 40 = 42.
TEST_P(PriceTest, FollowsTheTableRule) {
    const PriceCase& c = GetParam();
    // The case's values are written after the start, over whatever the fixture has set up.
    StartGame();
    UpgradeData& line = Upgrade("tower_range");
    float price = 0;
    switch (c.currency) {
        case Currency::Bones:
            Game().upgradeBones = c.table;
            line.boneStart = c.start;
            line.boneStep = c.step;
            price = line.CalculateUpgradeBones(c.level);
            break;
        // Bolt prices past the table become whole numbers, with halves going to the even
        // neighbour: {6} at level 6 is 5 × 1.05 × 6 = 31.5, hence 32. Bones keep their fraction.
        case Currency::Bolts:
            Game().upgradeBolts = c.table;
            line.boltsStart = c.start;
            line.boltsStep = c.step;
            price = line.CalculateUpgradeBolts(c.level);
            break;
        // Badges do not grow past the table: {1, 2} at level 9 asks for row 8 and still costs 2.
        case Currency::Badges:
            Game().upgradeBadges = c.table;
            line.badgesStart = c.start;
            line.badgesStep = c.step;
            price = line.CalculateUpgradeBadge(c.level);
            break;
    }
    EXPECT_EQ(price, c.expected) << c.what;  // exact: the float bits are the rule
}

// Expected values are the single-precision results: (row − last) × 1.05f, then × last.
INSTANTIATE_TEST_SUITE_P(
    Tables, PriceTest,
    ::testing::Values(
        PriceCase{"bones, first row", Currency::Bones, {10, 20, 40}, 0, 1, 1, 10.0f},
        PriceCase{"bones, last row", Currency::Bones, {10, 20, 40}, 0, 1, 3, 40.0f},
        PriceCase{"bones, one row beyond", Currency::Bones, {10, 20, 40}, 0, 1, 4, 42.0f},
        PriceCase{"bones, two rows beyond", Currency::Bones, {10, 20, 40}, 0, 1, 5, 84.0f},
        PriceCase{"bones, start and step pick rows", Currency::Bones, {10, 20, 40}, 1, 2, 1, 20.0f},
        PriceCase{
            "bones stay unrounded (52.5 in double)", Currency::Bones, {50}, 0, 1, 2, 52.4999962f},
        PriceCase{
            "bones, negative row reads row 0", Currency::Bones, {10, 20, 40}, -3, 1, 1, 10.0f},
        PriceCase{"bones, empty table", Currency::Bones, {}, 0, 1, 1, 0.0f},
        PriceCase{"bolts inside the table", Currency::Bolts, {10, 20, 40}, 0, 1, 2, 20.0f},
        PriceCase{"bolts, two rows beyond is whole", Currency::Bolts, {10, 20, 40}, 0, 1, 5, 84.0f},
        PriceCase{"bolts, 10.5 rounds down to even", Currency::Bolts, {10}, 0, 1, 2, 10.0f},
        PriceCase{"bolts, 31.5 rounds up to even", Currency::Bolts, {6}, 0, 1, 6, 32.0f},
        PriceCase{"bolts, 31.4999981 in float is 31 (double says 31.5)",
                  Currency::Bolts,
                  {10},
                  0,
                  1,
                  4,
                  31.0f},
        PriceCase{"badges, inside", Currency::Badges, {1, 2}, 0, 1, 2, 2.0f},
        PriceCase{"badges, the last entry repeats", Currency::Badges, {1, 2}, 0, 1, 9, 2.0f},
        PriceCase{"badges, empty table", Currency::Badges, {}, 0, 1, 1, 0.0f}));

TEST_F(EconomyTest, NextLevelCostIsThePriceOfTheLevelAboveInEveryCurrency) {
    // The line is saved at level 2, so the plain call prices level 3. Passing 4 makes that the
    // current level and prices level 5, two rows beyond the table: 2 × 1.05 × 40 = 84. The value
    // follows the same level: 1 + 2 × 0.5 = 2, and 2.5 one level up.
    save.upgradeSaveData = {{"tower_range", 2, -1}};
    StartGame();
    UpgradeData& line = Upgrade("tower_range");
    EXPECT_EQ(line.GetNextLevelCost(), Cost(40, 40, 2));
    EXPECT_EQ(line.GetNextLevelCost(4), Cost(84, 84, 2));
    EXPECT_FLOAT_EQ(line.GetValue(), 2.0f);
    EXPECT_FLOAT_EQ(line.GetNextLevelValue(), 2.5f);
}

// The top level is (max − start) / step cut to an int: from 1 to 3 by 0.5 is 4, and from 5 down to
// 1 by −1 is 4 too. A zero step has to be handled apart from the division, and a quotient too
// large for int has to be limited before the cast, which is undefined for such a value.
TEST(UpgradeLevels, MaxLevelTruncatesTowardsZero) {
    struct Case {
        float start, step, max;
        int expected;
    } cases[] = {
        {1, 0.5f, 3, 4},                // the plain case
        {0, 0.3f, 1, 3},                // 3.33 truncated
        {5, -1, 1, 4},                  // a falling line
        {3, 1, 1, -2},                  // a top below the start: at the top from level 0
        {0, 0, 5, 0},                   // no step: nothing to gain
        {0, 1e-30f, 1e9f, 2147483647},  // beyond int: kept inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeData::MaxLevelOf(c.start, c.step, c.max), c.expected)
            << c.start << " " << c.step << " " << c.max;
}

TEST_F(EconomyTest, IsMaxFromTheTopLevelOn) {
    StartGame();
    UpgradeData& line = Upgrade("tower_range");  // start 1, step 0.5, max 3
    ASSERT_EQ(line.MaxLevel(), 4);
    // The loop runs one past the top to show that a level above it also counts as the maximum.
    // Levels are written straight into the save entry, so no purchase is involved.
    for (int level = 0; level <= 5; ++level) {
        line.GetDataObject().level = level;
        EXPECT_EQ(line.IsMax(), level >= 4) << level;
    }
}

TEST_F(EconomyTest, SaveEntryIsMadeOnceAndFollowsTheRecord) {
    // An entry of the same id for another building is not this line's.
    save.upgradeSaveData = {{"tower_range", 3, 0}};
    StartGame();
    UpgradeData& line = Upgrade("tower_range");
    EXPECT_EQ(line.GetSavedLevel(), 0);
    ASSERT_EQ(Data().upgradeSaveData.size(), 1u) << "looking does not make an entry";

    // GetLevel, unlike GetSavedLevel, appends the missing entry, at level 0 and with −1 as its
    // building.
    EXPECT_EQ(line.GetLevel(), 0);
    ASSERT_EQ(Data().upgradeSaveData.size(), 2u);
    EXPECT_EQ(Data().upgradeSaveData[1], (UpgradeSaveData{"tower_range", 0, -1}));
    line.GetDataObject().level = 2;

    // The list grows (reallocates) and the record is replaced: the link stays right.
    for (int i = 0; i < 100; ++i) Data().upgradeSaveData.push_back({"filler", i, -1});
    EXPECT_EQ(line.GetLevel(), 2);
    EXPECT_EQ(Data().upgradeSaveData.size(), 102u) << "no second entry";
    SaveData other = PlayerSave();
    other.upgradeSaveData = {{"wall_hp", 1, -1}, {"tower_range", 7, -1}};
    // Assigning the record overwrites or frees the old entries, so the line cannot rely on a
    // pointer kept from an earlier lookup; it must find the new entry, with level 7.
    dm->data = other;
    EXPECT_EQ(line.GetLevel(), 7);
}

TEST_F(EconomyTest, BuyIncreaseSpendsThenAnnouncesTheLevelTwice) {
    StartGame();
    UpgradeData& line = Upgrade("tower_range");
    EventRecorder events({Events::WalletUpdate, Events::UpgradeLevel("tower_range")});
    // Writes into the recorder's own list, so the payload event and the plain events share one
    // timeline and their order can be compared.
    struct PayloadListener {
        EventRecorder* events;
        UpgradeData* heard = nullptr;
        void On(UpgradeData* u) {
            heard = u;
            events->seen.push_back("Upgrade.tower_range(UpgradeData*)");
        }
    } payload{&events};
    // Declared after payload, so the subscription ends before the object it calls is destroyed,
    // even on an early return.
    EventSubscription heard(Events::UpgradeLevelData("tower_range"), &payload,
                            &PayloadListener::On);

    const bool bought = line.BuyIncrease();
    heard.Reset();
    EXPECT_TRUE(bought);
    EXPECT_EQ(line.GetLevel(), 1);
    // Level 1 costs 10 bones, 10 bolts and 1 badge, taken from 1000, 100 and 10.
    EXPECT_FLOAT_EQ(Data().bones, 990.0f);
    EXPECT_FLOAT_EQ(Data().bolts, 90.0f);
    EXPECT_FLOAT_EQ(Data().badges, 9.0f);
    EXPECT_EQ(payload.heard, &line);
    ASSERT_FALSE(AnalyticsEvents().empty());
    EXPECT_EQ(AnalyticsEvents().back(), "upgrade_tower_range");
    // The wallet is announced once per currency, and the level only after all three are spent.
    // Listeners with the payload hear it before those without.
    EXPECT_EQ(events.seen, (std::vector<std::string>{
                               "Wallet.Update", "Wallet.Update", "Wallet.Update",
                               "Upgrade.tower_range(UpgradeData*)", "Upgrade.tower_range"}));
}

TEST_F(EconomyTest, BuyIncreaseThatCannotBeAffordedChangesNothing) {
    // Only bolts fall short. Bones would suffice, so spending them before checking the other
    // currencies would show up as a changed balance or a wallet event.
    save.bolts = 9.5f;  // the level costs 10 bolts
    StartGame();
    EventRecorder events({Events::WalletUpdate, Events::UpgradeLevel("tower_range")});
    EXPECT_FALSE(Upgrade("tower_range").BuyIncrease());
    EXPECT_EQ(Upgrade("tower_range").GetLevel(), 0);
    EXPECT_FLOAT_EQ(Data().bones, 1000.0f);
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(EconomyTest, UpgradeManagerFindsLinesByIdAndEnabledOnesByCategory) {
    StartGame();
    UpgradeManager& upgrades = *UpgradeManager::Instance;
    // An unknown id gives null, so a caller must check before using the result.
    EXPECT_EQ(upgrades.GetUpgrade("nothing"), nullptr);
    std::vector<std::string> library;
    for (UpgradeData* u : upgrades.GetUpgrades("library")) library.push_back(*u->id);
    EXPECT_EQ(library, (std::vector<std::string>{"tower_range", "upgrade_idle_time"}))
        << "document order, disabled wall_hp left out";
}

}  // namespace
}  // namespace economy_test
