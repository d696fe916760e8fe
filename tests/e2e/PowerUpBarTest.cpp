#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

// A run with five power-ups equipped (a bar holds five), zombies placed by the
// town, and each card pressed in turn. In a window under xvfb-run when it is
// installed, else headless; with DUSKTOWN_BAR_SHOTS=DIR (in a window) a screenshot
// of each power-up acting goes to DIR/<id>.png.
struct PowerUpBar : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-bar"};

    std::vector<json> Run(const std::vector<std::string>& ids, bool windowed) {
        const char* shots = windowed ? std::getenv("DUSKTOWN_BAR_SHOTS") : nullptr;
        std::string script = "step 3\ngive bolts 1000\ngive badges 100\n";
        for (const std::string& id : ids) script += "buy-powerup " + id + "\n";
        script +=
            "build tower 0 1\nbuild tower 0 -1\nbuild hut 0 0\nfinish-construction\n"
            "start-wave\nstep 1\n";
        // Zombies at the walls and the hut, so every effect has someone to act on.
        for (const char* at : {"1.1 0.3", "1.0 -0.3", "-1.1 0.4", "-1.0 -0.2", "0.4 0.5"})
            script += "spawn 1 " + std::string(at) + "\n";
        bool towerRan = false;
        for (const std::string& id : ids) {
            const bool tower = id == "sniper" || id == "gunner" || id == "bomber";
            // One tower power-up at a time: the next waits for the last one's end.
            if (tower && towerRan) script += "step 10\n";
            towerRan = towerRan || tower;
            script += "give energy 10\nactivate " + id + "\n";
            // The nuke's rocket climbs for half a second before its bomb falls.
            script += id == "nuke" ? "step 1.5\n" : "step 0.7\n";
            if (shots) script += "screenshot " + std::string(shots) + "/" + id + ".png\n";
            script += "powerups\ntowers\nenemies\n";
        }
        script += "sounds 500\n";
        ConsoleOptions options;
        if (windowed) options.wrapper = {"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"};
        // A player of its own for each run: the save keeps what the last one equipped.
        options.player = ids.front();
        options.args = {windowed ? "--mute" : "--headless", "--size", "540x960"};
        // The display stack keeps allocations past exit that LeakSanitizer reports.
        const char* asan = std::getenv("ASAN_OPTIONS");
        options.env = {{"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0"}};
        return console.Script(script, options);
    }

    /// Runs `ids` and checks each was activated from its card and acted.
    void Check(const std::vector<std::string>& ids) {
        const bool windowed = OnPath("xvfb-run");
        const std::vector<json> lines = Run(ids, windowed);
        std::vector<std::string> sounds;
        size_t at = 0;
        for (const std::string& id : ids) {
            while (at < lines.size() && lines[at]["cmd"] != "activate " + id) ++at;
            ASSERT_LT(at + 3, lines.size()) << "no activation of " << id;
            EXPECT_EQ(lines[at]["ok"], true) << lines[at].dump();
            size_t list = at;
            while (lines[list]["cmd"] != "powerups") ++list;
            bool activated = false;
            for (const json& card : lines[list]["powerups"])
                if (card["id"] == id) activated = card["activated"].get<bool>();
            EXPECT_TRUE(activated) << id << ": " << lines[list].dump();
            if (id == "sniper" || id == "gunner" || id == "bomber") {
                const json& towers = lines[list + 1]["towers"];
                ASSERT_FALSE(towers.empty());
                for (const json& t : towers) EXPECT_EQ(t[id], true) << id << ": " << t.dump();
            }
            if (id == "ice_cube") {
                bool frozen = false;
                for (const json& e : lines[list + 2]["enemies"])
                    frozen = frozen || e["frozen"] == true;
                EXPECT_TRUE(frozen) << "a cube froze a zombie: " << lines[list + 2].dump();
            }
            at = list;
        }
        // A muted window starts no sound; headless, the sound manager lists what it started.
        if (windowed) return;
        for (const json& l : lines)
            if (l["cmd"] == "sounds")
                for (const json& s : l["sounds"]) sounds.push_back(s["id"]);
        auto played = [&](const char* id) {
            return std::find(sounds.begin(), sounds.end(), id) != sounds.end();
        };
        for (const std::string& id : ids) {
            if (id == "ice_cube") {
                EXPECT_TRUE(played("bomb-impact")) << "a cube landed";
            }
            if (id == "nuke") {
                EXPECT_TRUE(played("sfx-nuclear-impact")) << "a bomb fell";
            }
        }
    }
};

TEST_F(PowerUpBar, EveryPowerUpIsActivatedFromItsCardAndActs) {
    Check({"sniper", "fan", "ice_cube", "nuke", "molotov"});
    Check({"gunner", "bomber", "wall_spikes"});
}

}  // namespace
