/*
 * Checks how command line arguments become ApplicationOptions: accepted forms, defaults, refused
 * values, the cap-load mode and the help text. A refusal gives an empty optional and puts a
 * message into a string. The tables compare just a fragment of that message, so its wording may
 * change as long as it still names the option or the problem. The local Parse starts from default
 * options, while the cap-load test calls the real parser because it needs defaults of its own.
 */
#include <gtest/gtest.h>

#include "engine/app/ApplicationOptions.h"

using namespace dusk;

namespace {

std::optional<ApplicationOptions> Parse(std::vector<std::string> args,
                                        std::string* error = nullptr) {
    // The parser always needs a string to write to, so this one takes the message when the caller
    // did not ask for it.
    std::string e;
    auto o = ApplicationOptions::Parse(args, ApplicationOptions{}, e);
    if (error) *error = e;
    return o;
}

TEST(ApplicationOptions, ReadsEveryOptionInBothForms) {
    // A value may follow as its own argument or after an equals sign, as --data-dir, --seed and
    // --scene have it here. The lone dash after --script is its value and not another option.
    auto o = Parse({"--headless",
                    "--fullscreen",
                    "--mute",
                    "--startup-report",
                    "--size",
                    "720x1280",
                    "--data-dir=/tmp/d",
                    "--backend",
                    "http://127.0.0.1:8080",
                    "--lang",
                    "zh_TW",
                    "--seed=-42",
                    "--log-level",
                    "debug",
                    "--script",
                    "-",
                    "--source",
                    "utm_source=x",
                    "--frame-time",
                    "0.05",
                    "--scene=EnemyTest"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless && o->fullscreen && o->mute && o->startupReport);
    EXPECT_EQ(o->size, (std::pair{720, 1280}));
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->backendUrl, "http://127.0.0.1:8080/") << "a trailing slash is added";
    EXPECT_EQ(o->language, "zh_TW");
    EXPECT_EQ(o->seed, -42);
    EXPECT_EQ(o->logLevel, "debug");
    EXPECT_EQ(o->script, "-");
    EXPECT_EQ(o->source, "utm_source=x");
    EXPECT_DOUBLE_EQ(o->frameTime, 0.05);
    EXPECT_EQ(o->startScene, "EnemyTest");

    auto plain = Parse({});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->headless);
    EXPECT_FALSE(plain->startupReport);
    // Size, script and source are empty when not given, which callers can tell apart from a value
    // that was passed.
    EXPECT_FALSE(plain->size);
    EXPECT_FALSE(plain->script);
    EXPECT_FALSE(plain->source) << "no install source unless given";
    EXPECT_NEAR(plain->frameTime, 1.0 / 30.0, 1e-12);
}

TEST(ApplicationOptions, BadValuesAreRefusedWithTheOptionNamed) {
    // The sizes fail for different reasons: 100x100 has the right form but is refused for its
    // numbers, the others for their form. The long seed is more than a 32-bit integer can hold.
    // The nan case matters because it compares false with both ends of a range, so a test for too
    // small or too large alone would let it pass.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--size", "100x100"}, "--size"},
        {{"--size", "540"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--size"}, "needs a value"},
        {{"--seed", "abc"}, "--seed"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--frame-time", "0"}, "--frame-time"},
        {{"--frame-time", "2"}, "--frame-time"},
        {{"--frame-time", "nan"}, "--frame-time"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--backend", "ftp://x/"}, "--backend"},
        {{"--backend", "http://"}, "--backend"},
        {{"--lang", "klingon"}, "--lang"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--headless=yes"}, "takes no value"},
        {{"--wat"}, "unknown option --wat"},
        {{"stray"}, "unexpected argument stray"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message from an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(Parse(c.args, &error)) << c.args[0];
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// The cap-load scene is the game's; what would play another scene, or another
// configuration, on its throwaway folder is refused.
TEST(ApplicationOptions, CapLoadStartsInTheGamesSceneAlone) {
    // Two sets of defaults: plain names no cap-load scene, so the option is refused there, while
    // game names one and can start in it.
    const ApplicationOptions plain;
    ApplicationOptions game;
    game.capLoadScene = "CapLoad";
    std::string error;
    auto o =
        ApplicationOptions::Parse({"--cap-load", "--headless", "--data-dir", "d"}, game, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->capLoad);
    // No --scene was given; the name comes from the capLoadScene of the defaults.
    EXPECT_EQ(o->startScene, "CapLoad");
    EXPECT_EQ(o->dataDir, "d") << "kept for the log";

    // The conflict with --scene is tested in both orders. The parser therefore cannot decide when
    // it meets --cap-load, but has to know about the other options as well.
    struct Case {
        std::vector<std::string> args;
        const ApplicationOptions* defaults;
        const char* mentions;
    } cases[] = {
        {{"--cap-load"}, &plain, "no cap-load scene"},
        {{"--cap-load", "--scene", "Start"}, &game, "--scene"},
        {{"--scene=Start", "--cap-load"}, &game, "--scene"},
        {{"--cap-load", "--backend", "http://127.0.0.1:1"}, &game, "--backend"},
        {{"--cap-load=1"}, &game, "takes no value"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ApplicationOptions::Parse(c.args, *c.defaults, error)) << c.args.back();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ApplicationOptions, HelpDocumentsEveryOption) {
    std::string usage = ApplicationOptions::Usage("dusktown");
    // This list is kept by hand, so a new option is covered once its name is added here.
    for (const char* option :
         {"--fullscreen", "--size", "--mute", "--headless", "--data-dir", "--backend", "--lang",
          "--seed", "--log-level", "--script", "--source", "--frame-time", "--startup-report",
          "--cap-load", "--version", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    // The short form is accepted too. Asking for help is a successful parse that sets a flag, and
    // showing the text is left to the caller.
    auto help = Parse({"-h"});
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->showHelp);
}

}  // namespace
