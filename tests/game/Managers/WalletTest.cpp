// Wallet: amounts, the events of each add and spend in order, the library
// badge, the energy clock; experience: goals, carry-over, one badge per call.
#include "tests/support/EconomyFixture.h"

namespace economy_test {
namespace {

// The recorder notes the events it is given, so this list decides what the exact sequences below
// can show.
const std::vector<Event<>> kWalletEvents = {Events::WalletUpdate, Events::WalletBones,
                                            Events::WalletBolts, Events::WalletBadges,
                                            Events::ExpUpdate};

using Seen = std::vector<std::string>;

TEST_F(EconomyTest, AddsRaiseUpdateAndTheCurrencyOnlyForGains) {
    save.bones = 3.0f;
    StartGame();
    EventRecorder events(kWalletEvents, {Events::LibraryUpgrade});

    // 3 - 5 leaves -2. A loss raises only the general update, without the event for the currency.
    Wallet().AddBones(-5.0f);
    EXPECT_FLOAT_EQ(Data().bones, -2.0f) << "only an add can go below zero";
    EXPECT_EQ(events.seen, Seen{"Wallet.Update"});

    events.Clear();
    Wallet().AddBones(7.0f);
    // Adding 0 counts as no gain: it accounts for the third event below, an update with nothing
    // after it.
    Wallet().AddBolts(0.0f);
    Wallet().AddBolts(2.5f);
    EXPECT_EQ(events.seen, (Seen{"Wallet.Update", "Wallet.Bones", "Wallet.Update", "Wallet.Update",
                                 "Wallet.Bolts"}));
    EXPECT_FLOAT_EQ(Data().bolts, 102.5f);

    events.Clear();
    Wallet().AddBadges(-1.0f);
    EXPECT_EQ(events.seen, (Seen{"Wallet.Update", "Wallet.Badges", "Library.Upgrade=false"}))
        << "badges always announce, then the library badge is re-checked (5 bones: too few)";
}

TEST_F(EconomyTest, SpendsPassOnlyWhatThePlayerHas) {
    save.bones = 10.0f;
    save.bolts = 9.5f;
    StartGame();
    EventRecorder events(kWalletEvents);

    // Half a bolt short, so the whole spend is refused and nothing is taken in part.
    Wallet().SpendBolts(10.0f);
    EXPECT_FLOAT_EQ(Data().bolts, 9.5f);
    EXPECT_TRUE(events.seen.empty()) << "a refused spend is silent";

    EXPECT_TRUE(Wallet().CanAfford(Cost(10, 0, 0)));
    EXPECT_FALSE(Wallet().CanAfford(Cost(10, 9.6f, 0)));
    // Each of the three currencies is spent in turn, even when its price is 0, which gives three
    // updates. Seen(3, ...) with round brackets means three copies of the text.
    Wallet().Spend(Cost(10, 0, 0));
    EXPECT_FLOAT_EQ(Data().bones, 0.0f);
    EXPECT_EQ(events.seen, Seen(3, "Wallet.Update")) << "a spend of 0 passes and announces";

    events.Clear();
    // A price equal to the balance passes, so the comparison must include equality.
    Wallet().SpendBadges(10.0f);
    EXPECT_FLOAT_EQ(Data().badges, 0.0f) << "exactly all of it";
    EXPECT_EQ(events.seen, Seen{"Wallet.Update"});
}

TEST_F(EconomyTest, LibraryBadgeNeedsAnAffordableLineBelowItsTop) {
    struct Case {
        const char* what;
        int rangeLevel;  // tower_range: top level 4
        float bones;
        bool expected;
    } cases[] = {
        {"affordable", 0, 1000, true},
        {"too dear", 0, 5, false},
        {"at the top, however rich", 4, 1e9f, false},
    };
    // upgrade_idle_time is a library line already at its top (max = start); wall_hp
    // is affordable but disabled.
    StartGame();
    // The cases share one running game, so each sets both level and bones and uses a new recorder,
    // which keeps the event of the case before out of its list.
    for (const Case& c : cases) {
        Upgrade("tower_range").GetDataObject().level = c.rangeLevel;
        Data().bones = c.bones;
        EventRecorder events({}, {Events::LibraryUpgrade});
        // The answer is read from the event's argument, and it is announced when false as well, so
        // that a shown badge can be taken down.
        Wallet().CanAffordLibraryUpgrade();
        EXPECT_EQ(events.seen,
                  Seen{std::string("Library.Upgrade=") + (c.expected ? "true" : "false")})
            << c.what;
    }
}

TEST_F(EconomyTest, EnergyGainsOnePointPerIntervalUpToTheCap) {
    StartGame();  // a point every 2 s, at most 3
    std::vector<int> gainedAt;
    // Four calls of 0.5 s make one 2 s interval, so points come at calls 4, 8 and 12. Calls 13 to
    // 20 find the cap of 3 reached and add neither points nor time.
    for (int call = 1; call <= 20; ++call)
        if (Wallet().AccumulateEnergy(0.5f)) gainedAt.push_back(call);
    EXPECT_EQ(gainedAt, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(Wallet().energy, 3);
    EXPECT_FLOAT_EQ(Wallet().EnergyTimer(), 0.0f) << "time does not pile up at the cap";

    Wallet().energy = 1;  // a power-up was paid
    // 1.5 s is short of the interval. The 10 s that follow bring the timer to 11.5 s, which would
    // cover five intervals but pays one point.
    EXPECT_FALSE(Wallet().AccumulateEnergy(1.5f));
    EXPECT_TRUE(Wallet().AccumulateEnergy(10.0f)) << "a long frame gains one point only";
    EXPECT_EQ(Wallet().energy, 2);
    EXPECT_FLOAT_EQ(Wallet().EnergyTimer(), 0.0f) << "the excess is dropped";

    // Leaves half an interval on the timer, so the reset is seen to clear the time as well as the
    // points.
    Wallet().AccumulateEnergy(1.0f);
    Wallet().ResetEnergy();
    EXPECT_EQ(Wallet().energy, 0);
    EXPECT_FLOAT_EQ(Wallet().EnergyTimer(), 0.0f);
}

TEST_F(EconomyTest, ExperienceReachingTheGoalPaysOneBadgeAndCarriesTheExcess) {
    save.exp = 90.0f;  // goals [100, 200]
    StartGame();
    ASSERT_FLOAT_EQ(Experience().NextGoal(), 100.0f) << "read on Data.Loaded";
    EventRecorder events(kWalletEvents, {Events::LibraryUpgrade});

    // 90 + 30 = 120 reaches the goal of 100, leaving 20 toward the next goal of 200, which is 0.1
    // of the way. The badge goes through the wallet, so its events come before the experience
    // ones.
    Experience().AddExperience(30.0f);
    EXPECT_EQ(Data().expLevel, 1);
    EXPECT_FLOAT_EQ(Data().exp, 20.0f);
    EXPECT_FLOAT_EQ(Data().badges, 11.0f);
    EXPECT_FLOAT_EQ(Experience().NextGoal(), 200.0f);
    EXPECT_FLOAT_EQ(Experience().GetGoalPercent(), 0.1f);
    EXPECT_EQ(events.seen, (Seen{"Wallet.Update", "Wallet.Badges", "Library.Upgrade=true",
                                 "Exp.Update", "Exp.Update"}));

    events.Clear();
    Experience().AddExperience(5.0f);
    EXPECT_EQ(events.seen, Seen{"Exp.Update"});
    EXPECT_FLOAT_EQ(Data().exp, 25.0f);
}

TEST_F(EconomyTest, ExperienceAwardsAtMostOneBadgePerCall) {
    StartGame();
    // 650 - 100 = 550 still exceeds the next goal of 200, but the rest waits for another call.
    // Even an add of 0 checks the goal again: 550 - 200 = 350.
    Experience().AddExperience(650.0f);
    EXPECT_EQ(Data().expLevel, 1);
    EXPECT_FLOAT_EQ(Data().exp, 550.0f) << "more than the next goal, still one badge";
    Experience().AddExperience(0.0f);
    EXPECT_EQ(Data().expLevel, 2);
    EXPECT_FLOAT_EQ(Data().exp, 350.0f);
    EXPECT_FLOAT_EQ(Experience().NextGoal(), 200.0f) << "beyond the list the last goal repeats";
    EXPECT_FLOAT_EQ(Data().badges, 12.0f);
}

TEST_F(EconomyTest, ExperienceGoalIsReadAgainOnDataLoadedOnlyWhileEnabled) {
    save.expLevel = 5;
    StartGame();
    // Level 5 lies past the two goals in the list, so the last one is used.
    EXPECT_FLOAT_EQ(Experience().GetBadgesGoal(), 200.0f);
    Data().expLevel = 0;
    EventBroker::ExecuteEvent(Events::DataLoaded);
    EXPECT_FLOAT_EQ(Experience().NextGoal(), 100.0f);

    Experience().SetEnabled(false);
    Data().expLevel = 1;
    EventBroker::ExecuteEvent(Events::DataLoaded);
    // Level 1 would give 200; the old 100 shows that the disabled component did not react to the
    // event.
    EXPECT_FLOAT_EQ(Experience().NextGoal(), 100.0f);
}

TEST_F(EconomyTest, EmptyGoalListPaysNoBadges) {
    // The document must be changed before StartGame, which is when it is read.
    document["game_data"]["badges_goal"] = nlohmann::json::array();
    StartGame();
    Experience().AddExperience(1000.0f);
    // With no goal there is nothing to reach, so the level stays and the percentage is 0 instead
    // of a division by a goal that does not exist.
    EXPECT_EQ(Data().expLevel, 0);
    EXPECT_FLOAT_EQ(Data().exp, 1000.0f) << "kept for when the document is mended";
    EXPECT_FLOAT_EQ(Experience().GetGoalPercent(), 0.0f);
}

}  // namespace
}  // namespace economy_test
