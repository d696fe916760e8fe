/*
 * Runs the game binary as a separate process and checks what a user would see of it: the exit
 * code, the JSON answers on standard output, the messages on standard error and the log files. The
 * fixture is built anew for each test, and the runs inside one test share its home folder, so a
 * later run starts on the data and logs of an earlier one. A test sends its whole script at once,
 * waits for the process to end and then matches the answers to the commands by position, which is
 * why the number of answers is asserted before they are indexed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <utility>

#include "tests/support/ConsoleRun.h"

using nlohmann::json;
using namespace dusk::test;

namespace {

struct HeadlessConsole : ::testing::Test {
    ConsoleRun console{DUSKTOWN_BINARY, "dusktown-e2e"};
    // Initialised from `console`, so it must stay declared after it: members are set up in the
    // order of declaration.
    const std::string& home = console.Home();

    // For command lines that a test spells out itself, --headless and --data-dir included.
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {},
                      std::map<std::string, std::string> env = {}) {
        return console.Run(std::move(args), input, std::move(env));
    }
    ProcessResult Headless(const std::string& script) { return console.Start(script); }
};

TEST_F(HeadlessConsole, AnswersEachCommandWithOneJsonLineAndQuits) {
    // Twelve script lines give nine answers: the comment and the blank line get none, and `frames
    // 1` comes after `quit` and is not run.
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
    auto lines = Answers(r.out);
    // The loop below indexes `commands` and `ok` by answer, so a tenth line would read past both
    // arrays.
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
    // One second is 30 frames, so each headless frame stands for 1/30 s.
    EXPECT_EQ(lines[1]["frames"], 30);
    // `dump` lists inactive objects too: the title is still found once its screen has closed.
    const json& title = lines[2]["objects"][0];
    EXPECT_EQ(title["components"]["Label"]["text"], "Dusktown");
    // The town is ready within the second, so the loading screen has closed.
    EXPECT_EQ(title["activeInHierarchy"], false);
    EXPECT_NE(r.err.find("quitting"), std::string::npos) << "logs go to standard error";
    EXPECT_TRUE(std::filesystem::exists(home + "/data/dusktown.log")) << "beside the data";
}

TEST_F(HeadlessConsole, TheSameSeedAndScriptGiveTheSameAnswers) {
    // The runs go one after the other, and `b` starts on the data folder that `a` left. The
    // answers to `time` are compared as well, so neither that data nor the real clock may show in
    // them.
    const std::string script = "step 2.5\ntap 0 0\ntime\ndump LoadingScreen\n";
    auto a = Headless(script), b = Headless(script);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    // Rules out two outputs that are equal only because both are empty.
    EXPECT_EQ(Answers(a.out).size(), 4u);
}

TEST_F(HeadlessConsole, TheLoadingScreenShowsTheVersion) {
    auto r = Headless("frames 1\ndump Version\n");
    auto lines = Answers(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.err;
    std::string text = lines[1]["objects"][0]["components"]["Label"]["text"];
    EXPECT_TRUE(text.starts_with("v")) << text;
    // A bare "v" with no version after it would pass the check above.
    EXPECT_GT(text.size(), 1u);
}

TEST_F(HeadlessConsole, TheLoadingBarFillsAsTheStartSequenceEnds) {
    // The second dump comes after 91 frames, 91 / 30 = 3.03 s, just past the three seconds of the
    // start sequence.
    auto r = Headless("frames 1\ndump ProgressBar/Fill\nframes 90\ndump ProgressBar/Fill\n");
    auto lines = Answers(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.err;
    float early = lines[1]["objects"][0]["components"]["Image"]["fillAmount"];
    float late = lines[3]["objects"][0]["components"]["Image"]["fillAmount"];
    EXPECT_LT(early, 1.0f);
    EXPECT_FLOAT_EQ(late, 1.0f) << "the game scene is loaded after three seconds offline";
}

TEST_F(HeadlessConsole, CommandLineErrorsHelpAndVersion) {
    // An empty `outPart` or `errPart` is found in any text, so it leaves that stream unchecked.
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

TEST_F(HeadlessConsole, FoldersAndFilesThatCannotBeUsedEndTheStartWithOneLine) {
    // A plain file stands where a folder is wanted: the first case names it as the data folder,
    // the second a folder beneath it, which cannot be created. The third gives a folder where a
    // script file is wanted.
    std::ofstream(home + "/file") << "x";
    struct Case {
        std::vector<std::string> args;
        const char* errPart;
    } cases[] = {
        {{"--data-dir", home + "/file"}, "--data-dir"},
        {{"--data-dir", home + "/file/data"}, "--data-dir"},
        {{"--script", home}, "is a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = Run(args, "quit\n");
        EXPECT_EQ(r.exitCode, 2) << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
        // One newline means the message stands alone, with no log lines around it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Not even `quit` is answered: the start ends before the console takes a command.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST_F(HeadlessConsole, WithoutADisplayAWindowedStartFailsAndPointsAtHeadless) {
    // No X, no Wayland: SDL falls back to its offscreen driver, which shows nothing.
    std::map<std::string, std::string> noDisplay{{"DISPLAY", ""},
                                                 {"WAYLAND_DISPLAY", ""},
                                                 {"SDL_VIDEODRIVER", ""},
                                                 {"XDG_RUNTIME_DIR", home},
                                                 {"ASAN_OPTIONS", "detect_leaks=0"}};
    // XDG_RUNTIME_DIR points at the test's home, so a Wayland socket of the running session is not
    // found under its default name either.
    auto r = Run({"--mute", "--data-dir", home + "/data"}, {}, noDisplay);
    // A missing display gives 1, while the unusable options and paths tested above give 2.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;

    // Asked for by name, the invisible driver is the user's choice.
    noDisplay["SDL_VIDEODRIVER"] = "offscreen";
    // Still no --headless: `--script -` feeds the windowed game from standard input. The script
    // has no `quit`, and its end must end the run with code 0 too.
    auto asked =
        Run({"--mute", "--data-dir", home + "/data", "--script", "-"}, "frames 2\n", noDisplay);
    EXPECT_EQ(asked.exitCode, 0) << asked.err;
    EXPECT_NE(asked.out.find(R"("ok":true)"), std::string::npos) << asked.out;
}

TEST_F(HeadlessConsole, EachRunWritesItsOwnLogBesideItsDataWithLocalTimes) {
    const int runs = 6;  // more than the kept ones
    for (int i = 0; i < runs; ++i) ASSERT_EQ(Headless("quit\n").exitCode, 0);
    const std::string log = home + "/data/dusktown.log";
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(std::filesystem::exists(log + "." + std::to_string(n))) << n;
    // Five logs are kept, the plain name for the latest run and .1 to .4 for those before it, so
    // the sixth run pushes out the first.
    EXPECT_FALSE(std::filesystem::exists(log + ".5")) << "older runs are dropped";
    EXPECT_FALSE(std::filesystem::exists(home + "/state/dusktown/dusktown.log"));

    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    // The numeric offset is required, so a time ending in "Z" fails; milliseconds must have three
    // digits.
    const std::regex iso(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d \[info\] .*)");
    EXPECT_TRUE(std::regex_match(first, iso)) << first;
}

TEST_F(HeadlessConsole, ConsoleErrorsNameTheWordTheRangeAndTheReason) {
    // 4000000000 is above 2147483647, the largest 32-bit int, so it must be refused by its range
    // and not wrap to a negative count.
    auto r = Headless("frames 4000000000\nstep 1e12\nwheel up\nfeedback hello\n");
    auto lines = Answers(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.err;
    EXPECT_EQ(lines[0]["error"], "\"4000000000\" is not a whole number from 1 to 10000000");
    std::string step = lines[1]["error"];
    // Only the start is compared, which leaves the upper limit out of the test.
    EXPECT_TRUE(step.starts_with("\"1e12\" is not a number of seconds above 0 and at most"))
        << step;
    EXPECT_EQ(lines[2]["error"], "\"up\" is not a number");
    // An unsent message is no failed command: `ok` stays true, and `sent` and `reason` tell the
    // outcome.
    EXPECT_EQ(lines[3]["ok"], true) << lines[3].dump();
    EXPECT_EQ(lines[3]["sent"], false);
    EXPECT_EQ(lines[3]["reason"], "no backend URL") << "as `stats` says it";
}

}  // namespace
