#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/graphics/SdlRenderer.h"
#include "engine/graphics/Window.h"
#include "tests/render/XWindowSize.h"
#include "tests/support/ProcessRunner.h"

using namespace dusk;
using namespace dusk::test;

namespace {

// Xvfb has no window manager, which is what broke fullscreen; a tall screen makes
// the fullscreen size differ from the window in both directions.
const char* const kScreen = "-screen 0 1080x1920x24";

std::map<std::string, std::string> DisplayStackEnv(std::map<std::string, std::string> env) {
    // The display stack (D-Bus, Mesa) keeps allocations past exit that LeakSanitizer
    // reports; the game's own leaks are caught by the headless tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
    return env;
}

SizeI RealSize(Window& window) {
    auto [width, height] = XWindowSize(window.Handle());
    return {width, height};
}

void Settle() {
    for (int i = 0; i < 10; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_Delay(10);
    }
}

bool SameSize(SizeI a, SizeI b) {
    return a.width == b.width && a.height == b.height;
}

// Runs the in-process half under a fresh Xvfb: this test program again, told so by
// the environment, so no window ever opens on the developer's own display.
bool RunUnderXvfb(const char* filter) {
    if (std::getenv("DUSKTOWN_UNDER_XVFB")) return false;
    if (!OnPath("xvfb-run")) return true;  // the caller skips
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    auto r =
        RunProcess({"xvfb-run", "-a", "-s", kScreen, self, std::string("--gtest_filter=") + filter},
                   {}, DisplayStackEnv({{"DUSKTOWN_UNDER_XVFB", "1"}}));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return true;
}

TEST(Fullscreen, FillsTheScreenWithoutAWindowManagerAndComesBack) {
    if (!OnPath("xvfb-run") && !std::getenv("DUSKTOWN_UNDER_XVFB"))
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    if (RunUnderXvfb("Fullscreen.FillsTheScreenWithoutAWindowManagerAndComesBack")) return;

    auto window = Window::Create({});
    ASSERT_NE(window, nullptr);
    auto renderer = SdlRenderer::Create(*window);
    ASSERT_NE(renderer, nullptr);
    Settle();
    const SizeI windowed{540, 960}, screen{1080, 1920};
    ASSERT_TRUE(SameSize(RealSize(*window), windowed));
    // Twice: the second round trip is the one that used to stay fullscreen.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(window->SetFullscreen(true));
        Settle();
        EXPECT_TRUE(window->IsFullscreen());
        EXPECT_TRUE(SameSize(RealSize(*window), screen)) << RealSize(*window).width;
        EXPECT_TRUE(SameSize(renderer->OutputSize(), RealSize(*window)))
            << "drawing at " << renderer->OutputSize().width << " wide";
        EXPECT_TRUE(SameSize(window->WindowedSize(), windowed));

        ASSERT_TRUE(window->SetFullscreen(false));
        Settle();
        EXPECT_FALSE(window->IsFullscreen());
        EXPECT_TRUE(SameSize(window->Size(), windowed)) << window->Size().width;
        EXPECT_TRUE(SameSize(RealSize(*window), windowed));
        EXPECT_TRUE(SameSize(renderer->OutputSize(), windowed));
    }
    renderer.reset();
    window.reset();

    WindowSettings startFullscreen;
    startFullscreen.fullscreen = true;
    window = Window::Create(startFullscreen);
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_TRUE(SameSize(RealSize(*window), screen)) << "--fullscreen fills the screen too";
    EXPECT_TRUE(SameSize(window->WindowedSize(), windowed));
}

// The game's own path (the console's `fullscreen` is F11's): toggling answers the
// new sizes, and quitting while fullscreen remembers the windowed size only.
TEST(Fullscreen, QuittingFullscreenRemembersTheWindowedSize) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    std::string home = MakeTempFolder("dusktown-fullscreen");
    std::string script = home + "/script.txt";
    std::ofstream(script) << "frames 2\nfullscreen\nfullscreen\nfullscreen on\n";
    auto r = RunProcess({"xvfb-run", "-a", "-s", kScreen, DUSKTOWN_BINARY, "--mute", "--data-dir",
                         home + "/data", "--script", script},
                        {}, DisplayStackEnv({{"HOME", home}, {"XDG_STATE_HOME", home + "/state"}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<nlohmann::json> answers;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 4u) << r.out;
    const bool fullscreen[] = {true, false, true};
    const int width[] = {1080, 540, 1080};
    for (int i = 0; i < 3; ++i) {
        const auto& a = answers[i + 1];
        EXPECT_EQ(a["fullscreen"], fullscreen[i]) << a.dump();
        EXPECT_EQ(a["window"][0], width[i]) << a.dump();
        EXPECT_EQ(a["drawable"], a["window"]) << a.dump();
    }
    std::ifstream remembered(home + "/data/window.json");
    nlohmann::json size = nlohmann::json::parse(remembered, nullptr, false);
    EXPECT_EQ(size, (nlohmann::json{{"width", 540}, {"height", 960}}));
    std::filesystem::remove_all(home);
}

}  // namespace
