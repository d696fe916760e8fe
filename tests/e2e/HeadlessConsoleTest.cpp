#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/e2e/ProcessRunner.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

struct HeadlessConsole : ::testing::Test {
    std::string home = MakeTempFolder("dusktown-e2e");
    void TearDown() override { std::filesystem::remove_all(home); }

    ProcessResult Run(std::vector<std::string> args, const std::string& input = {}) {
        args.insert(args.begin(), DUSKTOWN_BINARY);
        return RunProcess(args, input, {{"XDG_STATE_HOME", home + "/state"}, {"HOME", home}});
    }
    ProcessResult Headless(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--data-dir", home + "/data", "--seed", "3",
                                      "--script",   "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Run(args, script);
    }
    static std::vector<json> Lines(const std::string& out) {
        std::vector<json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << "not a JSON object: " << line;
            lines.push_back(j);
        }
        return lines;
    }
};

TEST_F(HeadlessConsole, AnswersEachCommandWithOneJsonLineAndQuits) {
    auto r = Headless(
        "# the first screen\n"
        "time\n"
        "step 1\n"
        "\n"
        "dump Title\n"
        "no-such-command\n"
        "focus off\n"
        "pause\n"
        "resume\n"
        "screenshot nowhere.png\n"
        "quit\n"
        "frames 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 9u) << r.out;
    const char* commands[] = {"time",      "step 1", "dump Title", "no-such-command",
                              "focus off", "pause",  "resume",     "screenshot nowhere.png",
                              "quit"};
    const bool ok[] = {true, true, true, false, true, true, true, false, true};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["cmd"], commands[i]);
        EXPECT_EQ(lines[i]["ok"], ok[i]) << lines[i].dump();
        EXPECT_EQ(lines[i].contains("error"), !ok[i]);
    }
    EXPECT_EQ(lines[1]["frames"], 30);
    const json& title = lines[2]["objects"][0];
    EXPECT_EQ(title["components"]["Label"]["text"], "Dusktown");
    // The town is ready within the second, so the loading screen has closed.
    EXPECT_EQ(title["activeInHierarchy"], false);
    EXPECT_NE(r.err.find("quitting"), std::string::npos) << "logs go to standard error";
    EXPECT_TRUE(std::filesystem::exists(home + "/state/dusktown/dusktown.log"));
}

TEST_F(HeadlessConsole, TheSameSeedAndScriptGiveTheSameAnswers) {
    const std::string script = "step 2.5\ntap 0 0\ntime\ndump LoadingScreen\n";
    auto a = Headless(script), b = Headless(script);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(Lines(a.out).size(), 4u);
}

TEST_F(HeadlessConsole, TheLoadingScreenShowsTheVersion) {
    auto r = Headless("frames 1\ndump Version\n");
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.err;
    std::string text = lines[1]["objects"][0]["components"]["Label"]["text"];
    EXPECT_TRUE(text.starts_with("v")) << text;
    EXPECT_GT(text.size(), 1u);
}

TEST_F(HeadlessConsole, TheLoadingBarFillsAsTheStartSequenceEnds) {
    auto r = Headless("frames 1\ndump ProgressBar/Fill\nframes 90\ndump ProgressBar/Fill\n");
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.err;
    float early = lines[1]["objects"][0]["components"]["Image"]["fillAmount"];
    float late = lines[3]["objects"][0]["components"]["Image"]["fillAmount"];
    EXPECT_LT(early, 1.0f);
    EXPECT_FLOAT_EQ(late, 1.0f) << "the game scene is loaded after three seconds offline";
}

TEST_F(HeadlessConsole, CommandLineErrorsHelpAndVersion) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* outPart;
        const char* errPart;
    } cases[] = {
        {{"--help"}, 0, "--headless", ""},
        {{"--version"}, 0, "dusktown ", ""},
        {{"--size", "12x12"}, 2, "", "--size"},
        {{"--frame-time"}, 2, "", "needs a value"},
        {{"--bogus"}, 2, "", "unknown option --bogus"},
        {{"--headless", "--script", "/nonexistent/script.txt"}, 2, "", "cannot read script"},
    };
    for (const Case& c : cases) {
        auto r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.out.find(c.outPart), std::string::npos) << c.args[0];
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.args[0] << ": " << r.err;
        if (c.exitCode != 0) {
            EXPECT_TRUE(r.out.empty()) << "errors go to standard error";
        }
    }
}

}  // namespace
