// The shipped configuration against the level arithmetic: every line and
// power-up prices its levels from the tables without a complaint.
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/support/EconomyFixture.h"

namespace economy_test {
namespace {

TEST_F(EconomyTest, BuiltInDocumentPricesEveryLevel) {
    std::ifstream in(std::string(DUSKTOWN_TEST_ASSETS) + "/data.json");
    ASSERT_TRUE(in) << "assets/data.json";
    std::stringstream text;
    text << in.rdbuf();
    document = nlohmann::json::parse(text.str());
    std::mutex mutex;
    std::vector<std::string> complaints;
    // The lock lets lines arrive from other threads. Lines tagged `Data` are left out, so what
    // counts is a warning or worse from elsewhere. The sink is in place before `StartGame`, so
    // complaints during loading are caught too.
    Log::SetConsoleSink([&](LogLevel level, std::string_view tag, std::string_view line) {
        std::lock_guard lock(mutex);
        if (level >= LogLevel::Warning && tag != "Data")
            complaints.push_back(std::string(tag) + ": " + std::string(line));
    });
    StartGame();

    auto valid = [](const Cost& c) { return c.bones >= 0 && c.bolts >= 0 && c.badges >= 0; };
    for (UpgradeData& line : *Game().upgrades) {
        EXPECT_GT(line.MaxLevel(), 0) << *line.id;
        // Goes two levels past the top, because a price can still be asked for there, and it must
        // not be negative.
        for (int level = 0; level <= line.MaxLevel() + 2; ++level)
            EXPECT_TRUE(valid(line.GetNextLevelCost(level))) << *line.id << " level " << level;
    }
    for (PowerUpData& powerUp : *Game().powerUps) {
        EXPECT_GT(powerUp.MaxLevel(), 0) << *powerUp.id;
        EXPECT_GT(powerUp.GetNextLevelCost().bolts, 0) << *powerUp.id << " unlocks for bolts";
        for (int level = 1; level <= powerUp.MaxLevel() + 2; ++level)
            EXPECT_GE(powerUp.CalculateUpgradeBones(level), 0) << *powerUp.id;
    }
    // The sink refers to the local mutex and list, so it has to be removed before they go out of
    // scope.
    Log::SetConsoleSink({});
    // The streamed part is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

}  // namespace
}  // namespace economy_test
