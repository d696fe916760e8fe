/*
 * Drives a startup clock that lives in static state: marks name the phases, a ready mark arms it,
 * and the next drawn frame completes it, after which further calls change nothing. The report
 * lists each phase with its end and its share of the total. Time runs from the first mark, or from
 * an earlier launch time given in an environment variable when that time is believable.
 */
#include "engine/app/StartupTimeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using namespace dusk;

namespace {

class StartupTimelineTest : public ::testing::Test {
protected:
    // Timeline and environment belong to the whole process, so both are cleared before and after a
    // test to keep one from affecting the next.
    void SetUp() override {
        unsetenv("DUSKTOWN_LAUNCH_NS");
        StartupTimeline::Reset();
    }
    void TearDown() override {
        unsetenv("DUSKTOWN_LAUNCH_NS");
        StartupTimeline::Reset();
    }

    static std::vector<std::string> Phases() {
        std::vector<std::string> names;
        // The report needs a name of its own: before C++23, looping straight over a member of the
        // temporary would leave a dangling reference.
        const nlohmann::json report = StartupTimeline::Report();
        for (const auto& p : report["phases"]) names.push_back(p["phase"].get<std::string>());
        return names;
    }
};

TEST_F(StartupTimelineTest, CompletesOnTheFirstFrameDrawnAfterReadyAndThenStopsListening) {
    StartupTimeline::Mark("main");
    StartupTimeline::Mark("window");
    StartupTimeline::Mark("window");  // a second mark of a phase is not a new phase
    StartupTimeline::FrameDrawn();    // the loading screen: not yet interactive
    EXPECT_FALSE(StartupTimeline::IsComplete());
    // A second frame before ready adds no phase and does not complete the timeline.
    StartupTimeline::FrameDrawn();
    StartupTimeline::MarkReady();
    StartupTimeline::FrameDrawn();
    EXPECT_TRUE(StartupTimeline::IsComplete());
    StartupTimeline::Mark("later");  // a restart's marks do not change the figure
    StartupTimeline::MarkReady();
    StartupTimeline::FrameDrawn();

    EXPECT_EQ(Phases(),
              (std::vector<std::string>{"main", "window", "first frame", "ready", "interactive"}));
    const nlohmann::json report = StartupTimeline::Report();
    double sum = 0.0, previousEnd = 0.0;
    for (const auto& p : report["phases"]) {
        EXPECT_GE(p["endMs"].get<double>(), previousEnd);
        previousEnd = p["endMs"].get<double>();
        sum += p["ms"].get<double>();
    }
    EXPECT_NEAR(sum, report["totalMs"].get<double>(), 1e-6) << "the shares add up to the total";
}

TEST_F(StartupTimelineTest, TimesFromTheLauncherClockOnlyWhenItIsASaneRecentTime) {
    using namespace std::chrono;
    const long long now =
        duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    struct Case {
        std::string value;
        bool fromLauncher;
    } cases[] = {
        {std::to_string(now - 250'000'000), true},  // launched 250 ms ago
        {"soon", false},
        {std::to_string(now + 60'000'000'000LL), false},     // in the future
        {std::to_string(now - 3'600'000'000'000LL), false},  // an hour ago: a stale variable
    };
    for (const Case& c : cases) {
        StartupTimeline::Reset();
        setenv("DUSKTOWN_LAUNCH_NS", c.value.c_str(), 1);
        StartupTimeline::Mark("main");
        // An accepted launch time lies 250 ms before the moment read above, so main ends at 250 ms
        // plus whatever has passed since. A rejected one leaves main itself as the origin, at
        // exactly 0.
        const double mainMs = StartupTimeline::Report()["phases"][0]["endMs"].get<double>();
        if (c.fromLauncher)
            EXPECT_GE(mainMs, 250.0) << c.value;
        else
            EXPECT_EQ(mainMs, 0.0) << c.value << ": timed from the first mark";
    }
}

}  // namespace
