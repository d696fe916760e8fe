#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/ProcessRunner.h"

using namespace dusk::test;

namespace {

// The loading screen's title colour (LoadingScreen::kTitleColor).
constexpr int kTitle[3] = {255, 176, 64};

struct Pixels {
    SDL_Surface* surface = nullptr;
    explicit Pixels(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Pixels() { SDL_FreeSurface(surface); }
    /// Pixels within a small distance of the title colour in rows [y0, y1).
    int CountTitleColour(int y0, int y1) const {
        int count = 0;
        for (int y = std::max(0, y0); y < std::min(surface->h, y1); ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                const uint8_t* p = row + x * 4;
                if (std::abs(p[0] - kTitle[0]) < 30 && std::abs(p[1] - kTitle[1]) < 30 &&
                    std::abs(p[2] - kTitle[2]) < 30)
                    ++count;
            }
        }
        return count;
    }
};

TEST(RenderSmoke, TheFirstScreenShowsTheTitle) {
    if (!OnPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it); "
                        "the render smoke test needs a virtual display";
    std::string home = MakeTempFolder("dusktown-render");
    std::string shot = home + "/shot.png";
    std::string script = home + "/script.txt";
    std::ofstream(script) << "frames 3\nscreenshot " << shot << "\n";
    // The town can be ready before the window has opened, and then the loading screen
    // is never drawn: an assets folder without a configuration holds it up.
    std::filesystem::create_directories(home + "/assets");
    // Under the sanitizers, the display stack (D-Bus, Mesa) keeps allocations past exit
    // that LeakSanitizer reports; the game's own leaks are caught by the headless tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string asanOptions = std::string(asan ? asan : "") + ":detect_leaks=0";
    auto r =
        RunProcess({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", DUSKTOWN_BINARY, "--size",
                    "540x960", "--mute", "--data-dir", home + "/data", "--script", script},
                   {},
                   {{"XDG_STATE_HOME", home + "/state"},
                    {"HOME", home},
                    {"ASAN_OPTIONS", asanOptions},
                    {"DUSKTOWN_ASSETS", home + "/assets"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(R"("cmd":"screenshot )" + shot + R"(","ok":true)"), std::string::npos)
        << r.out;

    Pixels pixels(shot);
    ASSERT_NE(pixels.surface, nullptr) << "no readable screenshot: " << IMG_GetError();
    EXPECT_EQ(pixels.surface->w, 540);
    EXPECT_EQ(pixels.surface->h, 960);
    // The title sits at 62 % of the height from the bottom: rows around 365 of 960.
    int inTitle = pixels.CountTitleColour(290, 440);
    int elsewhere = pixels.CountTitleColour(0, 250) + pixels.CountTitleColour(480, 960);
    EXPECT_GT(inTitle, 2000) << "the title's letters are drawn in its colour";
    EXPECT_EQ(elsewhere, 0) << "and nothing else is";
    std::filesystem::remove_all(home);
}

}  // namespace
