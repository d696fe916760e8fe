/*
 * Runs the game binary headless through console scripts about waves and enemies, and checks the
 * JSON answers. A test passes its whole script in one call and asserts only once all the answers
 * are back, so what it checks is the state at the moment a command ran, not the state at the end.
 * Answers are looked up by the exact command text, arguments included; where a command is sent
 * more than once, an index picks the occurrence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

// The real game, headless, driven through the wave and zombie commands.
struct WaveScript : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-waves"};

    // The seed is fixed, so thresholds and orderings are checked against the same battle each
    // time.
    std::vector<json> Run(const std::string& script) { return console.Script(script, {.seed = 5}); }
};

TEST_F(WaveScript, ThirtyChainedWavesClearedByHand) {
    std::string script = "step 3\nstart-wave\n";
    // Each pass moves the run on by one wave, so 30 passes must end at wave 30 with the run still
    // active.
    for (int i = 0; i < 30; ++i) script += "step 2.2\nkill-enemies\nstep 2.2\n";
    script += "wave\nenemies\n";
    const std::vector<json> lines = Run(script);
    const json& wave = Answer(lines, "wave")["wave"];
    EXPECT_EQ(wave["wave"], 30);
    EXPECT_EQ(wave["highestWave"], 30);
    EXPECT_EQ(wave["isWaveActive"], true);
    EXPECT_EQ(wave["isGameOver"], false);
    EXPECT_GT(wave["collectedGold"].get<float>(), 0.0f);
    int killed = 0;
    // Each pass has its own kill-enemies answer, so the kills are summed over all of them. More
    // than 100 in 30 passes is over three a pass, which a counter running through empty waves
    // would not reach.
    for (const json& l : lines)
        if (l["cmd"] == "kill-enemies") {
            EXPECT_EQ(l["ok"], true);
            killed += l["killed"].get<int>();
        }
    EXPECT_GT(killed, 100);
}

// What a player hears in a wave, in order: the start, then a tower's shots, then their
// impacts and the deaths (a killing bullet's impact comes after the death it caused).
TEST_F(WaveScript, AWaveSoundsInTheOrderItPlays) {
    const std::vector<json> lines =
        Run("step 3\nbuild tower 0 1\nfinish-construction\nstart-wave\nstep 12\n"
            "kill-enemies\nstep 1\nsounds 60\n");
    std::vector<std::string> ids;
    for (const json& s : Answer(lines, "sounds 60")["sounds"]) ids.push_back(s["id"]);
    // Gives the position of the first sound with this id. A missing id records a failure and
    // yields the list's size, so the comparisons below still run.
    auto first = [&ids](const std::string& id) {
        const auto at = std::find(ids.begin(), ids.end(), id);
        EXPECT_NE(at, ids.end()) << id << " never played";
        return at - ids.begin();
    };
    const auto start = first("ui-wave-start");
    const auto shot = first("tower-basic-attack");
    const auto impact = first("bullet-impact");
    const auto death = first("enemy-dies");
    EXPECT_LT(start, shot);
    EXPECT_LT(shot, impact);
    EXPECT_LT(shot, death);
    EXPECT_EQ(Answer(lines, "sounds 60")["music"], "music-wave");
}

TEST_F(WaveScript, CommandsRefuseWhatTheMomentDoesNotAllow) {
    const std::vector<json> lines =
        Run("continue\n"
            "step 3\n"
            "set-wave 4\n"
            "spawn 1 0 6\n"
            "spawn 999 0 6\n"
            "spawn 1 north 6\n"
            "enemies\n"
            "start-wave\n"
            "start-wave\n"
            "set-wave 2\n"
            "speed 2\n"
            "speed -1\n"
            "time\n"
            "continue\n");
    // Sent before the first step, when there is no lost run to continue; the second one, checked
    // last, comes during an active run.
    EXPECT_EQ(Answer(lines, "continue")["ok"], false);
    const json& set = Answer(lines, "set-wave 4");
    EXPECT_EQ(set["wave"]["wave"], 4);
    EXPECT_EQ(set["wave"]["highestWave"], 4);
    const json& spawned = Answer(lines, "spawn 1 0 6")["enemy"];
    EXPECT_EQ(spawned["enemyId"], 1);
    // The braces build a JSON array of two numbers, matching the x and y given to spawn.
    EXPECT_EQ(spawned["position"], json({0.0, 6.0}));
    EXPECT_EQ(Answer(lines, "spawn 999 0 6")["ok"], false);
    EXPECT_EQ(Answer(lines, "spawn 1 north 6")["ok"], false);
    const json& enemies = Answer(lines, "enemies")["enemies"];
    // Of the three spawn commands only the first was accepted, so a refused one must leave no
    // enemy behind. The assert also guards the indexing below.
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]["id"], 0);
    for (const char* key : {"enemyId", "group", "type", "behavior", "position", "health",
                            "maxHealth", "speed", "frozen", "target"})
        EXPECT_TRUE(enemies[0].contains(key)) << key;
    EXPECT_EQ(Answer(lines, "start-wave", 0)["ok"], true);
    EXPECT_EQ(Answer(lines, "start-wave", 1)["error"], "a run is active");
    // The same command was accepted as "set-wave 4" before the run started; the active run is what
    // makes the difference.
    EXPECT_EQ(Answer(lines, "set-wave 2")["ok"], false);
    EXPECT_EQ(Answer(lines, "speed -1")["ok"], false);
    // The refused -1 must leave the earlier accepted speed of 2 in force.
    EXPECT_EQ(Answer(lines, "time")["timeScale"], 2.0);
    EXPECT_EQ(Answer(lines, "continue", 1)["ok"], false);
}

TEST_F(WaveScript, ALostRunContinuesBackToTheRebuiltTown) {
    // The starting town has no tower: once its farmers are caught the run is lost.
    const std::vector<json> lines =
        Run("step 3\nstart-wave\nspeed 4\nstep 30\nwave\ncontinue\nwave\nbuildings\n");
    const json& lost = Answer(lines, "wave", 0)["wave"];
    // Stop here if the run was not lost: the checks on continue below mean nothing without a game
    // over.
    ASSERT_EQ(lost["isGameOver"], true);
    EXPECT_EQ(Answer(lines, "continue")["ok"], true);
    const json& after = Answer(lines, "wave", 1)["wave"];
    EXPECT_EQ(after["isWaveActive"], false);
    EXPECT_EQ(after["isGameOver"], false);
    EXPECT_EQ(after["wave"], 0);
    for (const json& b : Answer(lines, "buildings")["buildings"])
        EXPECT_EQ(b["health"], b["maxHealth"]) << b.dump();
}

}  // namespace
