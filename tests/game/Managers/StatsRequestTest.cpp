// The statistics requests: what the URL carries, when nothing is sent, and the
// periodic report on the wall clock.
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "tests/support/ReportingFixture.h"

namespace reporting_test {
namespace {

// One save state and the exact URL expected from it. The whole string is compared, so the order of
// the query keys is part of the check.
struct UrlCase {
    const char* name;
    float timeTotal;
    int wave;
    int farmers;
    const char* userId;
    const char* extra;
    const char* url;
};

// Play time becomes a whole number of seconds held within 0 and the largest int: 125.9 gives 125,
// -5 gives 0, 1e30 gives 2147483647 and NaN gives 0. The limits are needed because converting a
// float outside the int range, or NaN, is undefined in C++. The user id is percent-encoded, while
// the extra part goes in untouched and must already be a valid query.
const UrlCase kUrlCases[] = {
    {"PlayTimeIsTruncated", 125.9f, 4, 3, kUserId, "&type=completed",
     "http://backend.test/stats.php?app=and.w6&user_id=11111111-2222-4333-8444-555555555555"
     "&ver=1.0.0&duration=125&level=4&workers=3&type=completed"},
    {"ExtraIsAppendedAsGiven", 0.0f, 0, 0, kUserId, "&type=watched_ad&currency=USD&revenue=0.5",
     "http://backend.test/stats.php?app=and.w6&user_id=11111111-2222-4333-8444-555555555555"
     "&ver=1.0.0&duration=0&level=0&workers=0&type=watched_ad&currency=USD&revenue=0.5"},
    // The id comes from the save file: it must not be able to add query keys.
    {"UserIdIsEscaped", 1.0f, 2, 1, "a b&type=won#", "&type=invoke",
     "http://backend.test/stats.php?app=and.w6&user_id=a%20b%26type%3Dwon%23"
     "&ver=1.0.0&duration=1&level=2&workers=1&type=invoke"},
    {"NegativePlayTimeIsZero", -5.0f, 1, 0, kUserId, "&type=quit",
     "http://backend.test/stats.php?app=and.w6&user_id=11111111-2222-4333-8444-555555555555"
     "&ver=1.0.0&duration=0&level=1&workers=0&type=quit"},
    {"HugePlayTimeStopsAtTheLargestInt", 1e30f, 1, 0, kUserId, "&type=quit",
     "http://backend.test/stats.php?app=and.w6&user_id=11111111-2222-4333-8444-555555555555"
     "&ver=1.0.0&duration=2147483647&level=1&workers=0&type=quit"},
    {"NotANumberIsZero", std::numeric_limits<float>::quiet_NaN(), 1, 0, kUserId, "&type=quit",
     "http://backend.test/stats.php?app=and.w6&user_id=11111111-2222-4333-8444-555555555555"
     "&ver=1.0.0&duration=0&level=1&workers=0&type=quit"},
};

class StatsUrl : public ReportingTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(StatsUrl, CarriesThePlayerPlayTimeWaveAndPopulation) {
    const UrlCase& c = GetParam();
    AddDataManager();
    dm->data.userId = c.userId;
    dm->data.timeTotal = c.timeTotal;
    dm->data.wave = c.wave;
    AddWorkers(c.farmers);
    // The data and the workers are in place first, because SendStats reads them at the moment of
    // the call.
    AddAnalytics().SendStats(c.extra);

    ASSERT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(http->Requests()[0].method, "GET");
    EXPECT_EQ(http->Requests()[0].url, c.url);
    EXPECT_EQ(http->Requests()[0].timeout, AnalyticsManager::kStatsTimeout);
}

// The case name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, StatsUrl, ::testing::ValuesIn(kUrlCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReportingTest, StatsCountOnlyFarmersThatStillExist) {
    AddDataManager();
    WorkerManager& workers = AddWorkers(3);
    // Removes the middle farmer, so the list keeps an entry whose object is gone; the count has to
    // skip it instead of using the size of the list.
    world->Destroy(&workers.farmers[1]->GetGameObject());
    run->Frames(1);
    AddAnalytics().SendStats("&type=invoke");
    ASSERT_EQ(StatsUrls().size(), 1u);
    // The ampersands on both sides make sure that the whole value is 2 and not merely its first
    // digit.
    EXPECT_NE(StatsUrls()[0].find("&workers=2&"), std::string::npos) << StatsUrls()[0];
}

// The missing conditions are supplied one at a time, and only the call with all of them present
// sends. Zero workers is a valid count; it is the manager that must exist.
TEST_F(ReportingTest, NothingIsSentBeforeTheDataAndWorkerManagersExist) {
    AnalyticsManager& a = AddAnalytics();
    a.SendStats("&type=invoke");
    EXPECT_TRUE(StatsUrls().empty()) << "no data manager";

    AddDataManager();
    a.SendStats("&type=invoke");
    EXPECT_TRUE(StatsUrls().empty()) << "no worker manager";

    WorkerManager& workers = AddWorkers(0);
    Config::backend_url.clear();
    a.SendStats("&type=invoke");
    EXPECT_TRUE(StatsUrls().empty()) << "offline: no backend URL";

    // The URL is a shared setting and is put back before the one call that should succeed.
    Config::backend_url = kBackend;
    a.SendStats("&type=invoke");
    EXPECT_EQ(StatsUrls().size(), 1u);

    // The worker manager lives with the game scene; once it is gone, so are the reports.
    world->Destroy(&workers.GetGameObject());
    run->Frames(1);
    a.SendStats("&type=invoke");
    EXPECT_EQ(StatsUrls().size(), 1u);
    // Five calls were made, and only the one that went out is counted.
    EXPECT_EQ(a.StatsSent(), 1);
}

TEST_F(ReportingTest, AFailedRequestIsForgottenAndTheGameGoesOn) {
    // The server answers with an error status, which takes the same path as any reply: the request
    // leaves the in-flight count and is not repeated.
    http->On(std::string(kBackend) + "stats.php", {500, R"({"error":"x"})"});
    AddDataManager();
    AddWorkers(1);
    AnalyticsManager& a = AddAnalytics();
    a.SendStats("&type=invoke");
    EXPECT_EQ(a.StatsInFlight(), 1);
    run->Frames(1);
    // The reply is handled in a frame, not inside SendStats, so the count drops only after one has
    // run.
    EXPECT_EQ(a.StatsInFlight(), 0);
    a.SendStats("&type=completed");
    // One URL per call; a retry would make it three.
    EXPECT_EQ(StatsUrls().size(), 2u);
}

// The periodic report follows real time: a battle at four times the speed, or a
// frozen game, changes nothing about when it goes.
class PeriodicStats : public ReportingTest, public ::testing::WithParamInterface<float> {};

TEST_P(PeriodicStats, GoesEverySixtyRealSecondsWhateverTheTimeScale) {
    AddDataManager();
    AddWorkers(2);
    AnalyticsManager& a = AddAnalytics();
    ASSERT_EQ(a.StatsTimer(), 60.0f);
    Time::SetTimeScale(GetParam());

    // The manager starts in the first frame (real time 0.1 s) and counts from there.
    run->Frames(600);
    ASSERT_NEAR(Time::RealtimeSinceStartup(), 60.0, 1e-6);
    EXPECT_TRUE(StatsUrls().empty()) << "not one frame early";
    run->Frames(1);
    ASSERT_EQ(StatsUrls().size(), 1u);
    EXPECT_TRUE(StatsUrls()[0].ends_with("&workers=2&type=invoke")) << StatsUrls()[0];

    // The next minute counts from the first report, so 599 frames are one too few and the 600th
    // sends.
    run->Frames(599);
    EXPECT_EQ(StatsUrls().size(), 1u);
    run->Frames(1);
    EXPECT_EQ(StatsUrls().size(), 2u);
}

// Normal speed, fast battle and a stopped game. At scale 4 a timer on game time would fire after
// about 15 s, and at 0 it would not fire at all.
INSTANTIATE_TEST_SUITE_P(TimeScales, PeriodicStats, ::testing::Values(1.0f, 4.0f, 0.0f),
                         [](const auto& param) {
                             // The cast drops the decimals, because a dot is not allowed in a test
                             // name: 4.0f gives "Scale4".
                             return "Scale" + std::to_string(static_cast<int>(param.param));
                         });

}  // namespace
}  // namespace reporting_test
