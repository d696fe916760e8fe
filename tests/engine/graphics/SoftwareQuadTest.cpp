// SoftwareQuad samples only the runs of each row that can show the picture, reads the
// texels inside the picture without edge checks and mixes them in SIMD lanes. Every pixel
// must still come out as the plain loop below makes it: each pixel of the turned box,
// each texel read with its bounds checked, the bilinear mix and blend in scalar integers.
#include "engine/graphics/SoftwareQuad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

using namespace dusk;

namespace {

// Steps by the pitch in bytes, then indexes 32-bit pixels; the caller keeps x and y inside the
// surface.
uint32_t& At(SDL_Surface* s, int x, int y) {
    return static_cast<uint32_t*>(
        static_cast<void*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch))[x];
}

// Outside the picture a texel counts as transparent black, so the bilinear mix fades the picture
// out across its edge.
uint32_t TexelOf(SDL_Surface* s, int x, int y) {
    return x < 0 || y < 0 || x >= s->w || y >= s->h ? 0 : At(s, x, y);
}

// The reference: every pixel of the box, nothing skipped but what mixes to nothing.
void PlainDraw(SDL_Surface* target, const SDL_Rect& clip, SDL_Surface* picture,
               const TextureDraw& draw, Color tint) {
    // Scales to 0..256 rather than 255, so that a full channel followed by a shift of 8 changes
    // nothing: 1.0 gives 256, 0.7 gives 179.
    const auto of256 = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f));
    };
    const uint32_t tr = of256(tint.r), tg = of256(tint.g), tb = of256(tint.b), ta = of256(tint.a);
    // Position and size lose their fractions, but the pivot offset is taken from the full size.
    // For the enlarged case the width is 47, while px is 0.5 * 47.6 = 23.8 and cx is 9 + 23.8 =
    // 32.8.
    const float rx = std::trunc(draw.dest.x), ry = std::trunc(draw.dest.y);
    const float rw = std::trunc(draw.dest.w), rh = std::trunc(draw.dest.h);
    const float px = draw.pivot.x * draw.dest.w, py = draw.pivot.y * draw.dest.h;
    const float cx = rx + px, cy = ry + py;
    const float rad = draw.rotation * 3.14159265358979f / 180.0f, c = std::cos(rad),
                s = std::sin(rad);
    // Turns the four corners about the pivot to find the upright box around the quad. With y
    // pointing down, a positive angle turns clockwise on screen.
    float minX = cx, maxX = cx, minY = cy, maxY = cy;
    for (const float cornerX : {rx, rx + rw})
        for (const float cornerY : {ry, ry + rh}) {
            const float dx = cornerX - cx, dy = cornerY - cy;
            minX = std::min(minX, cx + dx * c - dy * s),
            maxX = std::max(maxX, cx + dx * c - dy * s);
            minY = std::min(minY, cy + dx * s + dy * c),
            maxY = std::max(maxY, cy + dx * s + dy * c);
        }
    // The ranges are half open, rounded outwards and cut to the clip. A quad wholly outside the
    // clip gives an empty range and draws nothing.
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY)));
    // Texels per screen pixel. A flip walks backwards from the far edge: with a 23-texel picture
    // at its own size, the first pixel centre gives 23 - 0.5 - 0.5 = 22, the last texel.
    const float kx = static_cast<float>(picture->w) / rw * (draw.flipX ? -1.0f : 1.0f);
    const float ky = static_cast<float>(picture->h) / rh * (draw.flipY ? -1.0f : 1.0f);
    const float ox = draw.flipX ? static_cast<float>(picture->w) : 0.0f;
    const float oy = draw.flipY ? static_cast<float>(picture->h) : 0.0f;
    // Source positions are 16.16 fixed point, where 65536 is one texel.
    const auto fixed = [](float v) { return static_cast<int32_t>(std::lround(v * 65536.0f)); };
    // One pixel to the right moves the source by the inverse rotation. At 90 degrees and natural
    // size that is 0 across and -65536, one texel up.
    const int32_t stepX = fixed(c * kx), stepY = fixed(-s * ky);
    for (int y = y0; y < y1; ++y) {
        // Each row starts afresh from floats at the centre of its first pixel, so the rounding of
        // the steps adds up along one row only.
        const float dx = static_cast<float>(x0) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        // Turns the pixel back about the pivot and measures from the box's corner. The final half
        // texel makes whole numbers fall on texel centres, so the integer part names the left
        // texel of the pair.
        int32_t sx = fixed(ox + (dx * c + dy * s + px) * kx - 0.5f);
        int32_t sy = fixed(oy + (-dx * s + dy * c + py) * ky - 0.5f);
        for (int x = x0; x < x1; ++x, sx += stepX, sy += stepY) {
            // The shift must round down for negative positions too. A quarter texel before the
            // edge is -16384, which gives ix = -1 and fx = 192: three quarters of the weight falls
            // on texel 0.
            const int ix = sx >> 16, iy = sy >> 16;
            const uint32_t p[4] = {TexelOf(picture, ix, iy), TexelOf(picture, ix + 1, iy),
                                   TexelOf(picture, ix, iy + 1), TexelOf(picture, ix + 1, iy + 1)};
            const uint32_t fx = (static_cast<uint32_t>(sx) >> 8) & 0xFFu;
            const uint32_t fy = (static_cast<uint32_t>(sy) >> 8) & 0xFFu;
            // The four weights sum to 65536 whatever the fractions are.
            const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy,
                                   fx * fy};
            uint32_t a = 0, sum[3] = {0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                // Colour is weighted by alpha as well as by distance, so clear texels lend no
                // colour to their neighbours. a reaches at most 255 * 256 = 65280 and each sum
                // 65280 * 255, which fits 32 bits.
                const uint32_t wa = (w[i] * (p[i] >> 24)) >> 8;
                a += wa;
                for (int ch = 0; ch < 3; ++ch) sum[ch] += wa * ((p[i] >> (16 - 8 * ch)) & 0xFFu);
            }
            const uint32_t alpha = ((a >> 8) * ta) >> 8, tints[3] = {tr, tg, tb};
            uint32_t& d = At(target, x, y);
            // The target's top byte passes through unchanged.
            uint32_t out = d & 0xFF000000u;
            for (int ch = 0; ch < 3; ++ch) {
                // The shifts round down at each stage, so opaque white without a tint comes out as
                // 254. Reordering them would change the result.
                const uint32_t premultiplied = (((sum[ch] >> 16) * tints[ch] >> 8) * ta) >> 8;
                const uint32_t under = (d >> (16 - 8 * ch)) & 0xFFu;
                // The backdrop's share is rounded to the nearest: 200 under an alpha of 128 leaves
                // 100. The cap keeps a sum above 255 from spilling into the next channel.
                out |= std::min(255u, premultiplied + (under * (255 - alpha) + 127) / 255)
                       << (16 - 8 * ch);
            }
            d = out;
        }
    }
}

// Alpha of every step with clear margins (the visible box smaller than the picture), or
// opaque up to the picture's edges (texels read past them).
SDL_Surface* Picture(bool margin) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 23, 17, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint32_t a = static_cast<uint32_t>(x * 53 + y * 29) % 256;
            if ((x + y) % 7 == 0) a = 255;
            // Comes after the opaque diagonals so that the margin wins over them. What can show is
            // columns 3 to 19 and rows 2 to 14, 17 by 13 texels.
            if (margin && (x < 3 || y < 2 || x > 19 || y > 14)) a = 0;
            if (!margin && (x == 0 || y == 0 || x == s->w - 1 || y == s->h - 1)) a = 255;
            const auto c =
                static_cast<uint32_t>(x * 2654435761u + static_cast<uint32_t>(y) * 40503u);
            At(s, x, y) = (a << 24) | (c & 0x00FFFFFFu);
        }
    return s;
}

// The nonzero top byte makes a draw that overwrites it visible, since the test compares whole
// 32-bit values.
SDL_Surface* Backdrop() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 70, 60, 32, SDL_PIXELFORMAT_RGB888);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            At(s, x, y) = 0x5A000000u |
                          ((static_cast<uint32_t>(x * 97 + y * 31) * 2246822519u) & 0x00FFFFFFu);
    return s;
}

}  // namespace

TEST(SoftwareQuad, DrawsEveryPixelAsThePlainLoopDoes) {
    // The defaults describe an untinted, unflipped draw about the centre, with a clip covering the
    // whole backdrop. The designated initialisers below must keep the order of these fields.
    struct Case {
        const char* what;
        float rotation;
        RectF dest;
        bool flipX = false;
        bool flipY = false;
        Color tint = Color::White();
        SDL_Rect clip{0, 0, 70, 60};
        Vector2 pivot{0.5f, 0.5f};
    };
    const RectF at{20.3f, 18.7f, 23.0f, 17.0f};
    // The angles cover both directions, the quarter turns where one step becomes zero, and a
    // nearly full turn. The sizes make the picture larger, smaller or equal to its source.
    const Case cases[] = {
        {.what = "a small turn", .rotation = 3.0f, .dest = at},
        {.what = "a quarter turn", .rotation = 90.0f, .dest = at},
        {.what = "turned back", .rotation = -37.5f, .dest = at},
        {.what = "a quarter turn back", .rotation = -90.0f, .dest = at},
        {.what = "nearly round", .rotation = 359.6f, .dest = at},
        {.what = "a half turn, both flips",
         .rotation = 180.0f,
         .dest = at,
         .flipX = true,
         .flipY = true},
        {.what = "flipped across, tinted",
         .rotation = 128.0f,
         .dest = at,
         .flipX = true,
         .tint = Color(0.9f, 0.3f, 0.6f, 0.7f)},
        {.what = "enlarged, flipped up",
         .rotation = 61.0f,
         .dest = {9.0f, 6.5f, 47.6f, 40.2f},
         .flipY = true},
        {.what = "shrunk, faded",
         .rotation = 200.0f,
         .dest = {30.0f, 25.0f, 11.0f, 9.0f},
         .tint = Color(1.0f, 1.0f, 1.0f, 0.3f)},
        {.what = "off centre, past the edges",
         .rotation = 40.0f,
         .dest = {-8.0f, 50.0f, 23.0f, 17.0f},
         .pivot = {0.3f, 0.6f}},
        {.what = "clipped",
         .rotation = 25.0f,
         .dest = {10.0f, 8.0f, 46.0f, 34.0f},
         .clip = {18, 15, 21, 11}},
    };
    for (const bool margin : {true, false}) {
        SDL_Surface* reference = Picture(margin);
        // SoftwarePicture gets a converted copy, so the reference loop reads a surface that this
        // test still owns and frees itself.
        SoftwarePicture picture(SDL_ConvertSurfaceFormat(reference, SDL_PIXELFORMAT_ARGB8888, 0));
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (margin ? ", clear margin" : "");
            TextureDraw draw;
            draw.dest = c.dest;
            draw.rotation = c.rotation;
            draw.flipX = c.flipX;
            draw.flipY = c.flipY;
            draw.pivot = c.pivot;
            SDL_Surface* expected = Backdrop();
            SDL_Surface* drawn = Backdrop();
            PlainDraw(expected, c.clip, reference, draw, c.tint);
            ASSERT_TRUE(SoftwareQuad::Draw(*drawn, c.clip, picture, draw, c.tint)) << what;
            // changed counts what the reference loop alters on a fresh backdrop. Without it, a
            // case that misses the target would pass by comparing two untouched surfaces.
            int wrong = 0, changed = 0;
            SDL_Surface* untouched = Backdrop();
            for (int y = 0; y < drawn->h; ++y)
                for (int x = 0; x < drawn->w; ++x) {
                    changed += At(expected, x, y) != At(untouched, x, y);
                    if (At(drawn, x, y) != At(expected, x, y) && ++wrong <= 3)
                        ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex
                                      << At(drawn, x, y) << " instead of " << At(expected, x, y);
                }
            EXPECT_EQ(wrong, 0) << what;
            EXPECT_GT(changed, 20) << what << ": the case draws next to nothing";
            SDL_FreeSurface(untouched);
            SDL_FreeSurface(expected);
            SDL_FreeSurface(drawn);
        }
        SDL_FreeSurface(reference);
    }
}
