// Zombies killed beside the town leave bags; the workers push their barrows out,
// load the bags, take them to the hut and the wallet gets every bone and bolt.
// With DUSKTOWN_LOOT_SHOTS=DIR (and a display, e.g. under xvfb-run) it runs in a
// window and saves a screenshot after each marked step into DIR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

std::vector<ScriptStep> Script() {
    std::vector<ScriptStep> steps = {{"step 4", ""}, {"build hut 0 0", ""}, {"step 14", ""}};
    // Sixteen zombies of a kind that drops often, in two rows above the town.
    for (const char* x : {"-2", "-1.5", "-1", "-0.5", "0.5", "1", "1.5", "2"})
        for (const char* y : {"2.2", "3"})
            steps.push_back({"spawn 15 " + std::string(x) + " " + y, ""});
    const std::vector<ScriptStep> rest = {
        {"step 0.3", ""},
        {"kill-enemies", ""},
        {"step 1", "01-bags-dropped"},
        {"loot", ""},
        {"state", ""},
        {"step 3", "02-barrows-on-the-way"},
        {"workers", ""},
        {"step 4", "03-loading"},
        {"workers", ""},
        {"step 18.5", "04-heading-home"},
        {"workers", ""},
        {"loot", ""},
        {"step 3", "05-at-the-hut"},
        {"step 1", "06-first-barrow-emptied"},
        {"step 1.6", "07-both-paid"},
        {"step 5", "08-back-at-the-idle-spot"},
        {"workers", ""},
        {"loot", ""},
        {"state", ""},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

struct LootRun : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-loot"};

    std::vector<json> Run() {
        const char* shots = std::getenv("DUSKTOWN_LOOT_SHOTS");
        return console.Script(StepScript(Script(), shots),
                              {.args = {shots ? "--mute" : "--headless", "--size", "540x960"}});
    }
};

TEST_F(LootRun, WorkersBringTheDroppedBagsHomeAndTheWalletGetsThemAll) {
    const std::vector<json> lines = Run();
    ExpectEveryAnswerOk(lines);

    EXPECT_EQ(Answer(lines, "kill-enemies")["killed"], 16);
    const json& bags = Answer(lines, "loot")["loot"];
    ASSERT_GE(bags.size(), 3u) << "kills leave bags by their record's chance";
    float bones = 0, bolts = 0;
    for (const json& b : bags) {
        bones += b["bones"].get<float>();
        bolts += b["bolts"].get<float>();
    }

    // Out with the barrows to the bags, each worker with a bag of its own.
    const json& out = Answer(lines, "workers")["workers"];
    ASSERT_EQ(out.size(), 2u);
    for (const json& w : out) EXPECT_EQ(w["state"], "looting") << w.dump();
    EXPECT_NE(out[0]["bag"], out[1]["bag"]);
    // Every bag loaded, the barrows on the way to the hut.
    EXPECT_EQ(Answer(lines, "loot", 1)["loot"], json::array());
    float loaded = 0;
    for (const json& w : Answer(lines, "workers", 2)["workers"]) {
        EXPECT_EQ(w["state"], "unloading") << w.dump();
        loaded += w["carrying"]["bones"].get<float>() + w["carrying"]["bolts"].get<float>();
    }
    EXPECT_EQ(loaded, bones + bolts) << "the barrows hold every bag (none is over capacity)";

    // Emptied at the hut: the wallet holds every bolt of the bags and at least every
    // bone (farmers pay their gathering on the side); the barrows are empty.
    for (const json& w : Answer(lines, "workers", 3)["workers"]) {
        EXPECT_EQ(w["state"], "idle") << w.dump();
        EXPECT_EQ(w["carrying"], json({{"bones", 0.0}, {"bolts", 0.0}}));
    }
    const json& before = Answer(lines, "state")["wallet"];
    const json& after = Answer(lines, "state", 1)["wallet"];
    EXPECT_EQ(after["bolts"].get<float>() - before["bolts"].get<float>(), bolts);
    EXPECT_GE(after["bones"].get<float>() - before["bones"].get<float>(), bones);
}

}  // namespace
