// GameManager: idle income (its 32-bit product, the whole-hours cap, the stops),
// the rating prompt's countdown and delay, the daily watcher's timing and the
// repeated "Data.Loaded" after a restart.
#include <climits>

#include "tests/support/EconomyFixture.h"

namespace economy_test {
namespace {

struct IdleGoldCase {
    const char* what;
    float rate;  // "gold_gathering" value
    int huts, farmers;
    float period, seconds;
    int expected;
};
// GoogleTest finds this overload by the argument's type and names a failing case with it;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const IdleGoldCase& c, std::ostream* out) {
    *out << c.what;
}

// Uses WithParamInterface because EconomyTest already brings the test base class, and
// TestWithParam would add a second one.
class IdleGoldTest : public EconomyTest, public ::testing::WithParamInterface<IdleGoldCase> {};

TEST_P(IdleGoldTest, MultipliesWholeFactors) {
    const IdleGoldCase& c = GetParam();
    StartGame();
    Upgrade("gold_gathering").start = c.rate;
    Settings().workersMaxTimeBeforeGathering = c.period;
    // Capturing by reference works because the parameter outlives the test body and the hook.
    GameMgr().hooks.totalHutCapacity = [&c] { return c.huts; };
    SetFarmers(c.farmers);
    EXPECT_EQ(GameMgr().CalculateIdleGold(c.seconds), c.expected) << c.what;
}

// The two big cases lie on either side of INT_MAX, 2147483647: 3000 x 250 x 2863 is 2147250000 and
// fits, while 2880 periods would give 2160000000. The first result has no exact float value, so a
// product worked out in float would miss it. A period of 0 has to be caught before the division.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdleGoldTest,
    ::testing::Values(IdleGoldCase{"4 people x 2 x 2 periods", 2.7f, 10, 4, 30, 61, 16},
                      IdleGoldCase{"huts are the limit", 2.7f, 3, 8, 30, 61, 12},
                      IdleGoldCase{"no farmers still counts one", 2.7f, 10, 0, 30, 61, 4},
                      IdleGoldCase{"no huts still counts one", 2.7f, 0, 5, 30, 61, 4},
                      IdleGoldCase{"under one period", 2.7f, 10, 4, 30, 29.9f, 0},
                      IdleGoldCase{"a rate below 1 floors to 0", 0.9f, 10, 4, 30, 600, 0},
                      IdleGoldCase{"largest products stay exact", 3000, 250, 250, 30, 2863 * 30,
                                   2147250000},
                      IdleGoldCase{"beyond 32 bits saturates, never wraps", 3000, 250, 250, 30,
                                   2880 * 30, INT_MAX},
                      IdleGoldCase{"a period of 0 pays nothing", 2.7f, 10, 4, 0, 61, 0}));

TEST_F(EconomyTest, IdleGoldWithoutTheGatheringLineIsZero) {
    // Has to happen before StartGame, which reads the document. An hour away would pay something
    // if the line were found.
    document["game_data"]["upgrades"][2]["id"] = "renamed";
    StartGame();
    EXPECT_EQ(GameMgr().CalculateIdleGold(3600), 0);
}

// Fixes the current time, so results depend only on how long ago the save was. Ten hut places and
// four farmers make four people, and the popup hook collects each amount offered.
class IdleTimeTest : public EconomyTest {
protected:
    const DateTime now = *DateTime::FromCivil(2024, 5, 17, 12, 0, 0);
    std::vector<int> offered;

    void SetUp() override {
        StartGame();
        GameMgr().hooks.totalHutCapacity = [] { return 10; };
        SetFarmers(4);
        GameMgr().hooks.showIdlePopup = [this](int gold) { offered.push_back(gold); };
    }
    // Stores the time as text, as the record does, so the check has to parse it as well.
    void SavedSecondsAgo(double seconds) {
        Data().lastSaveTime = now.AddSeconds(-seconds).ToGeneralString();
    }
};

TEST_F(IdleTimeTest, OffersFromOneMinuteAwayAndCapsAtWholeHours) {
    SavedSecondsAgo(59);
    EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), std::nullopt);
    SavedSecondsAgo(61);
    EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), 16);
    // "upgrade_idle_time" is worth 1.9: one whole hour, so two hours away pay one.
    SavedSecondsAgo(7200);
    // The cap cuts 7200 seconds to 3600, which is 120 periods of 30 seconds: 4 x 2 x 120 = 960.
    // Without it the sum would be 1920.
    EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), 4 * 2 * 120);
    EXPECT_EQ(offered, (std::vector<int>{16, 960}));
}

TEST_F(IdleTimeTest, StopsWithoutAReadableSaveTimeOrWhileBusy) {
    // Covers no text, empty text, text that is no date, and text shaped like a date whose numbers
    // are out of range.
    const std::optional<std::string> unreadable[] = {std::nullopt, "", "yesterday",
                                                     "13/45/2024 99:00"};
    for (const auto& text : unreadable) {
        Data().lastSaveTime = text;
        EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), std::nullopt) << text.value_or("(absent)");
    }
    SavedSecondsAgo(600);
    WaveManager& waves = world->CreateObject("WaveManager").AddComponent<WaveManager>();
    // Each obstacle is raised alone and removed before the next, so each is shown to stop the
    // offer by itself.
    WaveManagerTestAccess::SetWaveActive(waves, true);
    EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), std::nullopt) << "wave running";
    WaveManagerTestAccess::SetWaveActive(waves, false);
    dm->focus = false;
    EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), std::nullopt) << "no focus";
    dm->focus = true;
    dm->reloading = true;
    EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), std::nullopt) << "restart under way";
    dm->reloading = false;
    // With all obstacles gone, the same save time pays its 20 periods, so the refused checks did
    // not use it up.
    EXPECT_EQ(GameMgr().CheckIdleTimeAt(now), 4 * 2 * 20);
    EXPECT_EQ(offered.size(), 1u);
}

TEST_F(IdleTimeTest, RunsOnSceneInitedAndOnFocusUntilTheManagerGoes) {
    // These two paths read the real clock. Two hours lie so far above the one-hour cap that the
    // time the test itself takes cannot change the 960.
    Data().lastSaveTime = DateTime::Now().AddSeconds(-7200).ToGeneralString();
    EventBroker::ExecuteEvent(Events::SceneInited);
    dm->OnApplicationFocus(true);
    EXPECT_EQ(offered, (std::vector<int>{960, 960}));
    ASSERT_TRUE(dm->hooks.calculateIdleGold);
    EXPECT_EQ(dm->hooks.calculateIdleGold(61), 16) << "the notification texts' figure";

    world->Destroy(&GameMgr().GetGameObject());
    run->Frames(1);
    EXPECT_FALSE(dm->hooks.checkIdleTime);
    EXPECT_FALSE(dm->hooks.calculateIdleGold);
    // The data manager is still there and gets focus again, but with the hook cleared no third
    // offer is made.
    dm->OnApplicationFocus(true);
    EXPECT_EQ(offered.size(), 2u);
}

class RatingTest : public EconomyTest {
protected:
    std::vector<std::string> shown;

    // Any change to save has to come before this call, because StartGame loads the record. The
    // hooks come after it, once the manager exists.
    void Begin() {
        StartGame();  // the prompt is offered from highest wave 3 on
        GameMgr().hooks.showEnjoyPopup = [this] { shown.push_back("enjoy"); };
        GameMgr().hooks.showRatePopup = [this] { shown.push_back("rate"); };
    }
    // Ends a wave, then lets three seconds of game time pass.
    void EndWave() {
        EventBroker::ExecuteEvent(Events::WaveEnd);
        // Thirty frames outlast the 25 of the prompt's delay, so a popup is credited to the wave
        // end that caused it.
        run->Frames(30);
    }
};

TEST_F(RatingTest, PromptsAtTheFirstThenEveryFourthEligibleWaveEnd) {
    save.highestWave = 3;
    Begin();
    std::vector<int> promptedAt;
    for (int end = 1; end <= 9; ++end) {
        const size_t before = shown.size();
        EndWave();
        if (shown.size() > before) promptedAt.push_back(end);
    }
    // The countdown stands at 1 at first, so the first eligible end prompts; after that it takes
    // four more ends each time, which gives 1, 5 and 9.
    EXPECT_EQ(promptedAt, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(Data().rateShowedAtWave, 3);
}

TEST_F(RatingTest, ThePromptWaitsTwoAndAHalfSecondsOfGameTime) {
    save.highestWave = 4;
    Begin();
    EventBroker::ExecuteEvent(Events::WaveEnd);
    run->Frames(24);
    EXPECT_TRUE(shown.empty());
    // The wave is stamped when the delay runs out, not when the wave ends. Frame 24 is at 2.4
    // seconds and frame 25 reaches 2.5.
    EXPECT_EQ(Data().rateShowedAtWave, 0);
    run->Frames(1);
    EXPECT_EQ(shown, std::vector<std::string>{"enjoy"});
    EXPECT_EQ(Data().rateShowedAtWave, 4);
}

TEST_F(RatingTest, TheAnswerPicksThePopup) {
    struct Case {
        int rateLikeGame;
        std::vector<std::string> expected;
    } cases[] = {{0, {"enjoy"}}, {1, {"rate"}}, {2, {}}};
    save.highestWave = 5;
    Begin();
    for (const Case& c : cases) {
        shown.clear();
        Data().rateShowedAtWave = 0;
        Data().rateLikeGame = c.rateLikeGame;
        // The countdown carries over from case to case. Four ends are one full round, so each case
        // gets exactly one prompt wherever the round began.
        for (int end = 0; end < 4; ++end) EndWave();  // one prompt in every four ends
        EXPECT_EQ(shown, c.expected) << c.rateLikeGame;
        EXPECT_EQ(Data().rateShowedAtWave, 5) << "stamped whatever is shown";
    }
}

TEST_F(RatingTest, NoCountdownBelowTheWaveOrAfterTheStoreVisit) {
    save.highestWave = 2;
    Begin();
    EndWave();
    EXPECT_EQ(GameMgr().RateCooldown(), 1);
    // The wave is now high enough, so only ratePositive can be what holds the countdown at 1.
    Data().highestWave = 3;
    Data().ratePositive = true;
    EndWave();
    EXPECT_EQ(GameMgr().RateCooldown(), 1);
    EXPECT_TRUE(shown.empty());
}

TEST_F(EconomyTest, AfterARestartDataLoadedRepeatsAndTheDailyWatcherTicksEveryFiveSeconds) {
    EventRecorder events({Events::DataLoaded}, {Events::DailyAvailable});
    StartGame(110);  // lastDailyRewardClaimed is the minimum date: claimable
    const std::vector<int> loaded = events.FramesOf("Data.Loaded");
    ASSERT_EQ(loaded.size(), 3u) << "configuration, game scene, game manager";
    const int sceneFrame = loaded[1];
    EXPECT_EQ(loaded[2], sceneFrame + 3) << "0.25 s on a 0.1 s frame: the third frame";
    // Five seconds are 50 frames of 0.1 s, counted from the manager's own Data.Loaded. The run of
    // 110 frames ends before a third tick.
    EXPECT_EQ(events.FramesOf("Daily.Available=true"),
              (std::vector<int>{loaded[2] + 50, loaded[2] + 100}));
    EXPECT_EQ(events.Count("Daily.Available=false"), 0);
}

TEST_F(EconomyTest, TheDailyWatcherIsQuietWhileTheRewardIsNotDue) {
    save.lastDailyRewardClaimed = DateTime::Now();
    EventRecorder events({}, {Events::DailyAvailable});
    // Long enough for two ticks, and a reward that is not due raises no event at all, not even one
    // with false.
    StartGame(120);
    EXPECT_TRUE(events.seen.empty());
}

TEST(GameManagerStart, DoesNotRepeatDataLoadedBeforeTheDataIsLoaded) {
    World world;
    FixedStepRunner run(world, 0.1);
    DataManager& dm = world.CreateObject("DataManager").AddComponent<DataManager>();
    dm.SetEnabled(false);  // never starts: no configuration in force
    EventRecorder events({Events::DataLoaded}, {Events::DailyAvailable});
    world.CreateObject("GameManager").AddComponent<GameManager>();
    run.Frames(60);
    EXPECT_EQ(events.Count("Data.Loaded"), 0);
    // The watcher starts in frame 1 and first ticks 50 frames later; 60 frames leave room for that
    // tick alone.
    EXPECT_EQ(events.FramesOf("Daily.Available=true"), std::vector<int>{51})
        << "the watcher starts at once";
}

}  // namespace
}  // namespace economy_test
