#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;
namespace fs = std::filesystem;

namespace {

// Every file under `folder` with its bytes, but the logs: the log goes where --data-dir says.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = fs::relative(entry.path(), folder).string();
        if (name.starts_with("dusktown.log")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[name] = bytes.str();
    }
    return files;
}

// The cap-load scene starts headless at the configuration's limits, and a player who
// runs it keeps every byte of their data folder: it plays in a throwaway one.
TEST(CapLoadRun, StandsAtTheLimitsHeadlessAndLeavesThePlayersFolderAlone) {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-capload"};
    // A player with a town saved and the configuration cached.
    console.OkScript("ready\nbuild tower 0 -1\nfinish-construction\nsave\n", {.player = "p"});
    const fs::path data = console.Home() + "/p/data";
    const auto before = FilesIn(data);
    ASSERT_TRUE(before.contains("w6.dat")) << "the player's save";

    const fs::path temp = console.Home() + "/temp";
    fs::create_directories(temp);
    const std::vector<json> answers = console.OkScript(
        "step 30\ndump CapLoad\nsave\n",
        {.player = "p", .args = {"--headless", "--cap-load"}, .env = {{"TMPDIR", temp.string()}}});
    const json& dump = Answer(answers, "dump CapLoad");
    ASSERT_EQ(dump["objects"].size(), 1u) << dump.dump();
    const json& load = dump["objects"][0]["components"]["CapLoadScene"];
    const json& limits = load["limits"];
    EXPECT_TRUE(load["loaded"].get<bool>()) << load.dump();
    EXPECT_EQ(load["buildings"], limits["gridCells"]) << load.dump();
    const int population = limits["populationLimit"];
    EXPECT_GE(load["farmers"].get<int>(), population * 95 / 100) << load.dump();
    EXPECT_LE(load["farmers"].get<int>(), population) << load.dump();
    EXPECT_GE(load["zombies"].get<int>(), limits["zombiesInWaveLimit"].get<int>()) << load.dump();
    EXPECT_EQ(load["powerUps"], limits["powerUps"]) << load.dump();
    EXPECT_EQ(Answer(answers, "save")["written"], true) << "it saves, into the throwaway folder";

    EXPECT_EQ(FilesIn(data), before) << "the player's data folder is untouched";
    EXPECT_TRUE(fs::is_empty(temp)) << "the throwaway folder is gone";
}

}  // namespace
