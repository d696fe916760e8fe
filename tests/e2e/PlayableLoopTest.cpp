#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

// From the first start to a game over, a picked card and the rebuilt town, with
// pointer input only as a new player plays it. With DUSKTOWN_LOOP_SHOTS=DIR (and a
// display, e.g. under xvfb-run) it runs in a window and saves a screenshot after each
// marked step into DIR.
const std::vector<ScriptStep> kLoop = {
    {"step 3", "01-first-start"},
    {"hud", ""},
    {"press 1.5 -1", ""},
    {"move 1 -1.3", ""},
    {"move 0.5 -1.6", ""},
    {"release", ""},
    {"step 1", "02-dragged"},
    {"dump MainCamera", ""},
    {"wheel -1", ""},
    {"step 0.5", "03-zoomed-out"},
    {"wheel 1", ""},
    {"step 0.5", ""},
    {"tap 0 0.77", "04-build-menu"},
    {"click ButtonTower", ""},
    {"step 3", "05-tower-placed"},
    {"click WaveButton", ""},
    {"step 1", "06-wave-started"},
    {"hud", ""},
    {"step 8", "07-battle"},
    // The tower holds two waves: the town falls some 140 s after the button.
    {"step 160", "08-reward-menu"},
    {"popups", ""},
    {"click RewardCard1", ""},
    {"step 0.2", "09-card-picked"},
    {"click ClaimButton", ""},
    // A run past the first wave earns its card: the claim announces it until a tap.
    {"step 1", "10-reward-announced"},
    {"tap-screen 270 920", ""},
    {"step 1", "11-rebuilt-town"},
    {"popups", ""},
    {"hud", ""},
    {"buildings", ""},
};

struct PlayableLoop : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-loop"};

    std::vector<json> Run() {
        const char* shots = std::getenv("DUSKTOWN_LOOP_SHOTS");
        return console.Script(
            StepScript(kLoop, shots),
            {.seed = 1, .args = {shots ? "--mute" : "--headless", "--size", "540x960"}});
    }
};

TEST_F(PlayableLoop, FromTheFirstStartToAGameOverAPickedCardAndTheRebuiltTown) {
    const std::vector<json> lines = Run();
    for (const json& l : lines)
        if (l["cmd"].get<std::string>().rfind("screenshot", 0) != 0) {
            EXPECT_EQ(l["ok"], true) << l.dump();
        }

    const json& first = Answer(lines, "hud")["hud"];
    EXPECT_EQ(first["wave"], "Wave 1");
    EXPECT_EQ(first["waveButton"], json({{"shown", true}, {"interactable", true}}));
    EXPECT_EQ(first["menus"]["towers"], false) << "a new player has every later menu locked";
    EXPECT_EQ(first["threat"], nullptr);

    // The drag moved the view: the camera no longer sits at the town's centre.
    const json& camera = Answer(lines, "dump MainCamera")["objects"][0]["components"];
    bool moved = false;
    for (const json& c : camera)
        if (c.contains("position")) moved = c["position"][0].get<float>() > 0.1f;
    EXPECT_TRUE(moved) << camera.dump();

    const json& battle = Answer(lines, "hud", 1)["hud"];
    EXPECT_EQ(battle["waveButton"]["shown"], false);
    EXPECT_NE(battle["threat"], nullptr) << "the threat bar counts the wave";

    EXPECT_EQ(Answer(lines, "popups")["popups"], json({"rewardMenuPopup"})) << "game over";
    EXPECT_EQ(Answer(lines, "popups", 1)["popups"], json::array());

    const json& after = Answer(lines, "hud", 2)["hud"];
    EXPECT_EQ(after["waveButton"]["shown"], true) << "back in the idle town";
    EXPECT_EQ(after["threat"], nullptr);
    bool tower = false;
    for (const json& b : Answer(lines, "buildings")["buildings"])
        tower = tower || (b["type"] == "Tower" && b["x"] == 0 && b["y"] == 1);
    EXPECT_TRUE(tower) << "the town is rebuilt from its saved layout, with the tower";
}

}  // namespace
