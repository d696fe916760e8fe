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

// A short defended run, hashed after each stretch of battle, in a fresh data folder.
struct RepeatableRun : ::testing::Test {
    std::string home = MakeTempFolder("dusktown-hash");
    int runs = 0;
    void TearDown() override { std::filesystem::remove_all(home); }

    // The `hash` answers of one run; `speed` and `frames` make each stretch 10 s of game time.
    // Three stretches stay inside the first wave: at every wave start the heads-up display
    // sets the battle speed back to what the player may choose (1 for a new player).
    std::vector<std::string> Hashes(int seed, int speed, int frames) {
        std::string script =
            "step 3\nbuild tower 0 -1\nbuild tower 0 1\nfinish-construction\nstart-wave\n";
        script += "speed " + std::to_string(speed) + "\n";
        for (int i = 0; i < 3; ++i) script += "frames " + std::to_string(frames) + "\nhash\n";
        const std::string dir = home + "/run" + std::to_string(runs++);
        ProcessResult r = RunProcess({DUSKTOWN_BINARY, "--headless", "--data-dir", dir + "/data",
                                      "--seed", std::to_string(seed), "--script", "-"},
                                     script, {{"XDG_STATE_HOME", dir + "/state"}, {"HOME", dir}});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> hashes;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            const json answer = json::parse(line);
            if (answer["cmd"] != "hash") continue;
            EXPECT_EQ(answer["ok"], true) << line;
            hashes.push_back(answer.value("hash", ""));
        }
        EXPECT_EQ(hashes.size(), 3u);
        return hashes;
    }
};

TEST_F(RepeatableRun, TheSameSeedAndScriptHashTheSameAtEveryStretchAndSpeed) {
    const std::vector<std::string> first = Hashes(5, 1, 300);
    EXPECT_EQ(Hashes(5, 1, 300), first) << "run after run";
    // Speed 3 steps three normal frames per frame: the same battle, a third of the frames.
    EXPECT_EQ(Hashes(5, 3, 100), first) << "at the battle speed";
    const std::vector<std::string> other = Hashes(6, 1, 300);
    EXPECT_NE(other.back(), first.back()) << "the seed reaches the battle";
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_NE(first[i], first[i - 1]) << "the state moves";
}

}  // namespace
