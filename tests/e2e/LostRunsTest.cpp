// A player who keeps losing: each run starts at the same wave with no towers, kills
// one round of zombies (they leave bags), loses, picks a reward and goes on. Whatever
// a lost run builds must be gone or back in its pool by the next one, or a long game
// grows without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

constexpr int kRuns = 6;

struct LostRuns : ::testing::Test {
    std::string home = MakeTempFolder("dusktown-lost");
    void TearDown() override { std::filesystem::remove_all(home); }

    // The `census` answer after each lost run.
    std::vector<json> Censuses() {
        std::string script = "step 3\nready\n";
        for (int i = 0; i < kRuns; ++i)
            script +=
                "set-wave 75\nstart-wave\nspeed 3\nstep 3\nkill-enemies\nstep 60\n"
                "pick-reward 1\nstep 2\ncensus\n";
        ProcessResult r = RunProcess({DUSKTOWN_BINARY, "--headless", "--data-dir", home + "/data",
                                      "--seed", "5", "--log-level", "warning", "--script", "-"},
                                     script, {{"XDG_STATE_HOME", home + "/state"}, {"HOME", home}});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<json> censuses;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            const json answer = json::parse(line);
            EXPECT_EQ(answer["ok"], true) << line;  // a run not lost leaves no menu to pick in
            if (answer["cmd"] == "census") censuses.push_back(answer);
        }
        return censuses;
    }
};

TEST_F(LostRuns, LaterLostRunsLeaveNoMoreThanTheFourthLeft) {
    const std::vector<json> c = Censuses();
    ASSERT_EQ(c.size(), static_cast<size_t>(kRuns));
    // The first runs still warm the pools up to the wave's crowd, and bags lie for two
    // waves; from then on each run is played from the same seed and the same town.
    const json& warm = c[3];
    const json& last = c.back();
    for (const char* count : {"objects", "listeners"}) EXPECT_LE(last[count], warm[count]) << count;
    for (const char* list : {"pooled", "lootBags", "enemies", "farmers", "buildings"})
        EXPECT_LE(last["lists"][list], warm["lists"][list]) << list;
    EXPECT_GT(last["objectsCreated"], warm["objectsCreated"]) << "the runs did play";
}

}  // namespace
