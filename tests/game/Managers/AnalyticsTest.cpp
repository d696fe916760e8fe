// The analytics side: the local stand-in's log file, the manager's start, and
// what the data manager hands over through its hooks (the player's id after a
// load, the closing report at quit).
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/ApplicationEvents.h"
#include "engine/platform/LocalAnalytics.h"
#include "tests/support/ReportingFixture.h"

namespace reporting_test {
namespace {

// Reads the log back one record per line. Parsing runs without exceptions, so a broken line yields
// a discarded value that fails the expectation and is still added; the count therefore matches the
// lines in the file. A missing file gives an empty list.
std::vector<nlohmann::json> LogLines(const fs::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << "not one JSON object: " << line;
        lines.push_back(j);
    }
    return lines;
}

TEST(LocalAnalytics, WritesOneLinePerCallWhileCollectionIsOn) {
    // The process id keeps test runs going on side by side out of each other's directory. It is
    // cleared first because a log left under the same id would add lines to the count below.
    const fs::path dir =
        fs::temp_directory_path() / ("dusktown-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Device device({dir.string()});
    LocalAnalytics analytics(device);
    analytics.LogEvent("dropped");
    analytics.SetUserId("u\"1\n");  // kept for later events, though not written now
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent(std::string(AnalyticsService::kEventLogin));
    analytics.LogEvent("claim_daily", "daily", 3);
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("dropped too");

    const auto lines = LogLines(dir / LocalAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "login");
    // The quote and the newline have to be escaped on writing. A raw newline would split this
    // record over two lines, and both the count of two and the parsing in LogLines would fail.
    EXPECT_EQ(lines[0]["user_id"], "u\"1\n");
    // An event without a parameter leaves the key out altogether rather than writing an empty or
    // null one.
    EXPECT_FALSE(lines[0].contains("parameter"));
    EXPECT_EQ(lines[1]["event"], "claim_daily");
    EXPECT_EQ(lines[1]["parameter"], "daily");
    EXPECT_EQ(lines[1]["value"], 3.0);
    EXPECT_TRUE(lines[1]["time"].get<std::string>().ends_with("Z"));
    fs::remove_all(dir);
}

TEST(LocalAnalytics, AFullLogIsMovedAsideAndStartedAgain) {
    const fs::path dir =
        fs::temp_directory_path() / ("dusktown-analytics-full-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Device device({dir.string()});
    const fs::path file = dir / LocalAnalytics::kFileName;
    // The temporary stream closes at the end of this statement, so all kMaxBytes are on disk
    // before the first event is logged. It does not create directories, so this must come after
    // the Device has been made.
    std::ofstream(file) << std::string(LocalAnalytics::kMaxBytes, 'x');
    LocalAnalytics analytics(device);
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("wave_start");
    // A file exactly at the limit already counts as full: it is moved with its size unchanged, and
    // the new event becomes the only line of a fresh file.
    EXPECT_EQ(fs::file_size(dir / "analytics.log.1"), LocalAnalytics::kMaxBytes);
    ASSERT_EQ(LogLines(file).size(), 1u);
    EXPECT_EQ(LogLines(file)[0]["event"], "wave_start");
    fs::remove_all(dir);
}

TEST_F(ReportingTest, AtStartCollectionIsEnabledAndTheLoginEventLogged) {
    AnalyticsManager& a = AddAnalytics();
    a.LogEvent("before_start");  // collection is still off
    run->Frames(1);
    EXPECT_TRUE(recorded->collectionEnabled);
    a.LogEvent("wave_start");
    a.LogEvent("tutorial", "complete", 4);
    ASSERT_EQ(recorded->Names(), (std::vector<std::string>{"login", "wave_start", "tutorial"}));
    EXPECT_EQ(recorded->events[2].parameter, "complete");
    EXPECT_EQ(recorded->events[2].value, 4.0);

    const auto& recent = a.RecentEvents();
    // The four are before_start, login, wave_start and tutorial. The first reached only this list,
    // because collection was off when it was logged.
    ASSERT_EQ(recent.size(), 4u) << "the console's log keeps every call";
    EXPECT_EQ(recent.back()["event"], "tutorial");
    EXPECT_EQ(recent.back()["value"], 4.0);
}

TEST_F(ReportingTest, RecentEventsKeepTheLastFifty) {
    AnalyticsManager& a = AddAnalytics();
    for (int i = 0; i < 60; ++i) a.LogEvent("e" + std::to_string(i));
    // The calls are e0 to e59, and dropping the oldest ten leaves e10 in front. No frame runs
    // here, so the login event of the start takes no place in the list.
    ASSERT_EQ(a.RecentEvents().size(), AnalyticsManager::kRecentEvents);
    EXPECT_EQ(a.RecentEvents().front()["event"], "e10");
}

// The smallest configuration the start sequence takes.
const char* kDocument = R"({"version": 26, "game_data": {
    "settings": {"start_bones": 1, "start_bolts": 1, "ads_settings": {}, "tower_level_upgrade": [],
                 "population_growth": [], "languages": [], "time_modifiers": []},
    "notifications": {"enabled": false}, "enemies": [], "upgrades": [], "waves_v2": [],
    "upgrade_bones": [], "upgrade_bolts": [], "upgrade_badges": [],
    "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [], "quests": [],
    "powerups": [], "victory": {"rewards": []}, "translations": {"en": {}}}})";

// The real start sequence: the data manager loads its record in its first frame and
// quits through the application's quit.
TEST_F(ReportingTest, TheDataManagerHandsOverTheUserIdAndTheClosingReport) {
    http->On(std::string(kBackend) + "settings.php", {200, kDocument});
    auto& events = world->AddService<ApplicationEvents>(*world);
    // The scene holds just a WorkerManager, whose Instance tells the loop below that the game
    // scene has been loaded.
    world->Scenes().Register(DataManager::kGameScene, [](Scene&) {
        World::Current().CreateObject("WorkerManager").AddComponent<WorkerManager>();
    });
    auto& data = world->CreateObject("DataManager").AddComponent<DataManager>();
    AddAnalytics();
    // Loading spreads over several frames. The bound of ten makes a start that never finishes fail
    // at the asserts instead of hanging the run.
    for (int i = 0; i < 10 && !WorkerManager::Instance; ++i) run->Frames(1);
    ASSERT_TRUE(data.IsDataLoaded());
    ASSERT_TRUE(WorkerManager::Instance);
    ASSERT_TRUE(data.data.userId);
    EXPECT_EQ(recorded->userId, *data.data.userId);
    ASSERT_FALSE(recorded->events.empty());
    EXPECT_EQ(recorded->events[0].name, "login");
    // The id stored with the event is the one in force when it was logged, so this fails if login
    // is logged before the data manager hands the id over.
    EXPECT_EQ(recorded->events[0].userId, *data.data.userId) << "the id came first";

    EXPECT_TRUE(StatsUrls().empty());
    events.Quit();
    // No frame runs between Quit and this check, so the report has to go out within the quit call
    // itself.
    ASSERT_EQ(StatsUrls().size(), 1u);
    EXPECT_TRUE(StatsUrls()[0].ends_with("&type=quit")) << StatsUrls()[0];

    // Destruction takes effect as the next frame runs. The data manager lives on, and hooks left
    // set would call into a component that is gone.
    world->Destroy(&analytics->GetGameObject());
    run->Frames(1);
    EXPECT_FALSE(data.hooks.setUserId) << "hooks go with the analytics manager";
    EXPECT_FALSE(data.hooks.sendStats);
}

TEST_F(ReportingTest, ASecondAnalyticsManagerGoesAndLeavesTheHooksAlone) {
    AddDataManager();
    AnalyticsManager& first = AddAnalytics();
    GameObject& second = world->CreateObject("AnalyticsManager");
    second.AddComponent<AnalyticsManager>();
    run->Frames(1);
    EXPECT_EQ(AnalyticsManager::Instance.Get(), &first);
    // A leaving analytics manager clears the hooks, as the test above shows. The duplicate must
    // not do so on its way out, or the first manager would lose the closing report.
    EXPECT_TRUE(dm->hooks.sendStats);
    EXPECT_EQ(world->Find("AnalyticsManager"), &first.GetGameObject());
}

}  // namespace
}  // namespace reporting_test
