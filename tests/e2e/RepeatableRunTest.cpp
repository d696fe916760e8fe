#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

// A short defended run, hashed after each stretch of battle, in a fresh data folder.
struct RepeatableRun : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-hash"};
    int runs = 0;

    // The `hash` answers of one run; `speed` and `frames` make each stretch 6 s of game time.
    // Three stretches stay inside the first wave: at every wave start the heads-up display
    // sets the battle speed back to what the player may choose (1 for a new player).
    std::vector<std::string> Hashes(int seed, int speed, int frames) {
        std::string script =
            "step 3\nbuild tower 0 -1\nbuild tower 0 1\nfinish-construction\nstart-wave\n";
        script += "speed " + std::to_string(speed) + "\n";
        for (int i = 0; i < 3; ++i) script += "frames " + std::to_string(frames) + "\nhash\n";
        const std::vector<json> answers =
            console.Script(script, {.player = "run" + std::to_string(runs++), .seed = seed});
        std::vector<std::string> hashes;
        for (const json& answer : answers) {
            if (answer.value("cmd", "") != "hash") continue;
            EXPECT_EQ(answer.value("ok", false), true) << answer.dump();
            hashes.push_back(answer.value("hash", ""));
        }
        EXPECT_EQ(hashes.size(), 3u);
        return hashes;
    }
};

TEST_F(RepeatableRun, TheSameSeedAndScriptHashTheSameAtEveryStretchAndSpeed) {
    const std::vector<std::string> first = Hashes(5, 1, 180);
    EXPECT_EQ(Hashes(5, 1, 180), first) << "run after run";
    // Speed 3 steps three normal frames per frame: the same battle, a third of the frames.
    EXPECT_EQ(Hashes(5, 3, 60), first) << "at the battle speed";
    const std::vector<std::string> other = Hashes(6, 1, 180);
    EXPECT_NE(other.back(), first.back()) << "the seed reaches the battle";
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_NE(first[i], first[i - 1]) << "the state moves";
}

// Between runs the save holds the whole game: quitting there and starting again with the
// same data folder must play the next run exactly as carrying on would have.
TEST_F(RepeatableRun, ARestartBetweenRunsPlaysOnAsIfTheGameHadCarriedOn) {
    // The town built, then 5 s of farmers on their errands and guns turning: nothing of
    // that is saved, none of it may reach the run.
    const std::string setup =
        "step 3\nbuild tower 0 -1\nbuild tower 0 1\nfinish-construction\nstep 5\nhash\n";
    // Past the end of the first wave and into the second.
    const std::string run = "start-wave\nstep 12\nhash\nstep 24\nhash\nwave\n";
    auto play = [&](const std::string& data, const std::string& script) {
        return console.Script(script, {.player = "restart", .data = data, .seed = 5});
    };
    auto hashes = [](const std::vector<json>& answers) {
        std::vector<std::string> out;
        for (const json& a : answers)
            if (a["cmd"] == "hash") out.push_back(a.value("hash", ""));
        return out;
    };

    const std::vector<json> carried = play("carried", setup + run);
    const std::vector<std::string> carriedOn = hashes(carried);
    ASSERT_EQ(carriedOn.size(), 3u);
    EXPECT_GE(carried.back()["wave"]["wave"].get<int>(), 1) << "the run passed a wave's end";

    const std::vector<std::string> before = hashes(play("restarted", setup + "save\nquit\n"));
    const std::vector<json> restarted = play("restarted", "ready\nhash\n" + run);
    ASSERT_EQ(restarted.front()["ok"], true) << restarted.front().dump();
    const std::vector<std::string> after = hashes(restarted);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], before[0]) << "the restarted game is the one that quit";
    EXPECT_EQ(after[0], carriedOn[0]);
    EXPECT_EQ(after[1], carriedOn[1]) << "in the first wave";
    EXPECT_EQ(after[2], carriedOn[2]) << "a wave later";
}

}  // namespace
