// SoftwarePicture blends straight into the window surface in place of SDL's blitter:
// every pixel must come out as SDL's own blit makes it, tinted or not, clipped or not,
// eight pixels at a time or four (what a processor without AVX2 runs).
#include "engine/graphics/SoftwarePicture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace dusk;

namespace {

// The pitch counts bytes and may be wider than w * 4, so the row is found through a byte pointer
// before x indexes whole pixels. It checks no bounds and fits 32-bit surfaces only.
uint32_t& At(SDL_Surface* s, int x, int y) {
    return static_cast<uint32_t*>(
        static_cast<void*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch))[x];
}

// Every alpha from clear to opaque over many colours; some rows clear at the ends,
// some clear throughout, widths that are no multiple of four.
SDL_Surface* Picture() {
    // 67 is 8 * 8 + 3, so an unclipped row leaves three pixels over after the blocks of eight and
    // of four alike.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 67, 41, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint32_t a = static_cast<uint32_t>(x * 37 + y * 11) % 256;
            if (y % 5 == 0 && (x < 3 || x > 60)) a = 0;
            if (y == 7) a = 0;
            if (y % 6 == 1) a = 255;
            // The products wrap in unsigned arithmetic, which is well defined, and the low 24 bits
            // become the colour, the same on each run.
            const auto c =
                static_cast<uint32_t>(x * 2654435761u + static_cast<uint32_t>(y) * 40503u);
            At(s, x, y) = (a << 24) | (c & 0x00FFFFFFu);
        }
    return s;
}

SDL_Surface* Backdrop() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 90, 60, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            At(s, x, y) = (static_cast<uint32_t>(x * 97 + y * 31) * 2246822519u) & 0x00FFFFFFu;
    return s;
}

}  // namespace

// SDL's blit onto one backdrop is the reference for Draw onto an identical one. The whole surface
// is compared, so a pixel changed outside the clip or the picture fails too.
TEST(SoftwarePicture, BlendsEveryPixelAsSdlsBlitterDoes) {
    struct Case {
        const char* what;
        Color tint;
        int x, y;
        SDL_Rect clip;
    };
    const SDL_Rect all{0, 0, 90, 60};
    // At -9, -4 the first visible pixel is the picture's (9, 4); at 40, 30 only 50 of its 67
    // columns and 30 of its 41 rows fit. The last clip begins left of the picture and leaves
    // columns 5 to 52, 48 pixels with no tail.
    const Case cases[] = {
        {"plain", Color::White(), 5, 3, all},
        {"faded", Color(1.0f, 1.0f, 1.0f, 0.45f), 5, 3, all},
        {"tinted", Color(0.9f, 0.3f, 0.6f, 1.0f), 5, 3, all},
        {"tinted and faded", Color(0.2f, 1.0f, 0.5f, 0.7f), 5, 3, all},
        {"past the top-left edge", Color::White(), -9, -4, all},
        {"past the bottom-right edge", Color(1.0f, 0.5f, 1.0f, 0.8f), 40, 30, all},
        {"clipped", Color::White(), 5, 3, {11, 6, 30, 17}},
        {"clipped and tinted", Color(0.9f, 0.3f, 0.6f, 0.6f), 5, 3, {1, 20, 52, 9}},
    };
    SDL_Surface* picture = Picture();
    // SDL's tint is state of the surface, so the reference blit and SoftwarePicture each get their
    // own. Only picture is freed below; copy is handed over.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SoftwarePicture straight(copy);
    // SDL takes its tint in bytes, so the float is rounded to the nearest one: 0.45 gives 114.75,
    // then 115.
    const auto byte = [](float v) { return static_cast<Uint8>(v * 255.0f + 0.5f); };
    if (!SoftwarePicture::HasEightWide())
        GTEST_LOG_(INFO) << "no AVX2 here: the widest blend is the four-pixel one";
    for (const auto blend : {SoftwarePicture::Blend::Widest, SoftwarePicture::Blend::Four})
        for (const Case& c : cases) {
            const std::string what =
                std::string(c.what) + (blend == SoftwarePicture::Blend::Four ? ", four wide" : "");
            SDL_Surface* expected = Backdrop();
            SDL_Surface* drawn = Backdrop();
            // These settings stay on the surface from one case to the next, so each case sets all
            // of them again.
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(picture, byte(c.tint.r), byte(c.tint.g), byte(c.tint.b));
            SDL_SetSurfaceAlphaMod(picture, byte(c.tint.a));
            SDL_SetClipRect(expected, &c.clip);
            // SDL writes the clipped rectangle back into its destination argument, hence a fresh
            // one for each blit.
            SDL_Rect at{c.x, c.y, picture->w, picture->h};
            ASSERT_EQ(SDL_BlitSurface(picture, nullptr, expected, &at), 0) << SDL_GetError();
            ASSERT_TRUE(straight.Draw(*drawn, c.clip, c.x, c.y, c.tint, blend)) << what;
            // The top byte is masked out because RGB888 carries no alpha. All mismatches are
            // counted but only the first three printed.
            int wrong = 0;
            for (int y = 0; y < drawn->h; ++y)
                for (int x = 0; x < drawn->w; ++x)
                    if ((At(drawn, x, y) & 0x00FFFFFFu) != (At(expected, x, y) & 0x00FFFFFFu) &&
                        ++wrong <= 3)
                        ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex
                                      << At(drawn, x, y) << " instead of " << At(expected, x, y);
            EXPECT_EQ(wrong, 0) << what;
            SDL_FreeSurface(expected);
            SDL_FreeSurface(drawn);
        }
    SDL_FreeSurface(picture);
}

// A refused draw returns false. The last call draws the same picture on a 32-bit target, which
// shows that the 16-bit format caused the refusal before it.
TEST(SoftwarePicture, LeavesOtherTargetsAndEmptyPicturesToTheCaller) {
    SoftwarePicture empty(nullptr);
    SDL_Surface* rgb = Backdrop();
    const SDL_Rect all{0, 0, rgb->w, rgb->h};
    EXPECT_FALSE(empty.Draw(*rgb, all, 0, 0, Color::White()));
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 16, SDL_PIXELFORMAT_RGB565);
    SoftwarePicture picture(Picture());
    EXPECT_FALSE(picture.Draw(*other, all, 0, 0, Color::White()));
    EXPECT_TRUE(picture.Draw(*rgb, all, 0, 0, Color::White()));
    SDL_FreeSurface(other);
    SDL_FreeSurface(rgb);
}
