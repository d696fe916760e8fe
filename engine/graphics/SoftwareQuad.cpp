#include "engine/graphics/SoftwareQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dusk::SoftwareQuad {

namespace {

constexpr float kPi = 3.14159265358979f;

bool IsXrgb(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u &&
           f.Bmask == 0x000000FFu;
}

uint32_t Texel(const SDL_Surface& s, int x, int y) {
    // Outside the picture is transparent: the rotated edges fade out smoothly.
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return 0;
    return static_cast<const uint32_t*>(
        static_cast<const void*>(static_cast<const uint8_t*>(s.pixels) + y * s.pitch))[x];
}

// The steps k ≥ 0 for which lo ≤ start + k·step < hi, widened by one on each side
// (the loop still checks every pixel): only the part of a row the picture covers.
void Span(int32_t start, int32_t step, int32_t lo, int32_t hi, int& from, int& to) {
    if (step == 0) {
        if (start < lo || start >= hi) to = from;
        return;
    }
    double a = (static_cast<double>(lo) - start) / step,
           b = (static_cast<double>(hi) - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, static_cast<int>(std::floor(a)) - 1);
    to = std::min(to, static_cast<int>(std::ceil(b)) + 1);
}

uint32_t Tint(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f));
}

}  // namespace

bool Draw(SDL_Surface& target, const SDL_Rect& clip, const SoftwarePicture& kept,
          const TextureDraw& draw, Color tint) {
    if (!kept.Pixels() || !IsXrgb(*target.format)) return false;
    const SDL_Surface& picture = *kept.Pixels();
    if (picture.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    // Only target pixels that sample the visible box: the clear margin costs nothing.
    const SDL_Rect& visible = kept.Visible();
    if (visible.w <= 0) return true;
    // Placed as SDL's software renderer places it: the rect truncated to whole pixels,
    // the centre not, so a sprite does not jump when it starts or stops turning.
    const RectF r{std::trunc(draw.dest.x), std::trunc(draw.dest.y), std::trunc(draw.dest.w),
                  std::trunc(draw.dest.h)};
    if (!(r.w > 0.0f && r.h > 0.0f) || picture.w <= 0 || picture.h <= 0) return true;
    const uint32_t ta = Tint(tint.a);
    if (ta == 0) return true;
    const uint32_t tr = Tint(tint.r), tg = Tint(tint.g), tb = Tint(tint.b);

    // Screen = centre + R(angle) · (local − pivot), clockwise in the y-down space.
    const float px = draw.pivot.x * draw.dest.w, py = draw.pivot.y * draw.dest.h;
    const float cx = r.x + px, cy = r.y + py;
    const float rad = draw.rotation * kPi / 180.0f, c = std::cos(rad), s = std::sin(rad);
    float minX = cx, maxX = cx, minY = cy, maxY = cy;
    const float cornerX[4] = {r.x, r.x + r.w, r.x + r.w, r.x};
    const float cornerY[4] = {r.y, r.y, r.y + r.h, r.y + r.h};
    for (int i = 0; i < 4; ++i) {
        const float dx = cornerX[i] - cx, dy = cornerY[i] - cy;
        const float x = cx + dx * c - dy * s, y = cy + dx * s + dy * c;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const int x0 = std::max(clip.x, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(maxY)));
    if (x0 >= x1 || y0 >= y1) return true;

    // Picture pixels per rect pixel, mirrored by a flip; sampled at pixel centres.
    const float kx = static_cast<float>(picture.w) / r.w * (draw.flipX ? -1.0f : 1.0f);
    const float ky = static_cast<float>(picture.h) / r.h * (draw.flipY ? -1.0f : 1.0f);
    const float ox = draw.flipX ? static_cast<float>(picture.w) : 0.0f;
    const float oy = draw.flipY ? static_cast<float>(picture.h) : 0.0f;
    // Per target pixel to the right: the rect's local axes turn by −angle.
    const auto fixed = [](float v) { return static_cast<int32_t>(std::lround(v * 65536.0f)); };
    const int32_t stepX = fixed(c * kx), stepY = fixed(-s * ky);

    if (SDL_MUSTLOCK(&target)) SDL_LockSurface(&target);
    for (int y = y0; y < y1; ++y) {
        const float dx = static_cast<float>(x0) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        const float lx = dx * c + dy * s + px;
        const float ly = -dx * s + dy * c + py;
        int32_t sx = fixed(ox + lx * kx - 0.5f), sy = fixed(oy + ly * ky - 0.5f);
        int from = 0, to = x1 - x0;
        Span(sx, stepX, (visible.x - 1) * 65536, (visible.x + visible.w) * 65536, from, to);
        Span(sy, stepY, (visible.y - 1) * 65536, (visible.y + visible.h) * 65536, from, to);
        if (from >= to) continue;
        sx += stepX * from;
        sy += stepY * from;
        auto* out = static_cast<uint32_t*>(static_cast<void*>(static_cast<uint8_t*>(target.pixels) +
                                                              y * target.pitch)) +
                    x0 + from;
        for (int k = from; k < to; ++k, ++out, sx += stepX, sy += stepY) {
            const int ix = sx >> 16, iy = sy >> 16;
            if (ix < visible.x - 1 || iy < visible.y - 1 || ix >= visible.x + visible.w ||
                iy >= visible.y + visible.h)
                continue;
            uint32_t p[4];
            if (ix >= 0 && iy >= 0 && ix + 1 < picture.w && iy + 1 < picture.h) {
                const auto* row =
                    static_cast<const uint32_t*>(static_cast<const void*>(
                        static_cast<const uint8_t*>(picture.pixels) + iy * picture.pitch)) +
                    ix;
                const auto* next = static_cast<const uint32_t*>(static_cast<const void*>(
                    reinterpret_cast<const uint8_t*>(row) + picture.pitch));
                p[0] = row[0], p[1] = row[1], p[2] = next[0], p[3] = next[1];
            } else {
                p[0] = Texel(picture, ix, iy), p[1] = Texel(picture, ix + 1, iy);
                p[2] = Texel(picture, ix, iy + 1), p[3] = Texel(picture, ix + 1, iy + 1);
            }
            // Most of a sprite's box is clear: nothing to mix there.
            if (((p[0] | p[1] | p[2] | p[3]) >> 24) == 0) continue;
            const uint32_t fx = (static_cast<uint32_t>(sx) >> 8) & 0xFFu;
            const uint32_t fy = (static_cast<uint32_t>(sy) >> 8) & 0xFFu;
            const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy,
                                   fx * fy};
            uint32_t a = 0, red = 0, green = 0, blue = 0;
            for (int i = 0; i < 4; ++i) {
                // Weight × alpha, so the colours mix premultiplied (no dark fringes).
                const uint32_t wa = (w[i] * (p[i] >> 24)) >> 8;
                a += wa;
                red += wa * ((p[i] >> 16) & 0xFFu);
                green += wa * ((p[i] >> 8) & 0xFFu);
                blue += wa * (p[i] & 0xFFu);
            }
            if (a == 0) continue;
            // a is alpha × 256; the colours are premultiplied × 65536.
            const uint32_t alpha = ((a >> 8) * ta) >> 8;
            if (alpha == 0) continue;
            const uint32_t pr = (((red >> 16) * tr >> 8) * ta) >> 8;
            const uint32_t pg = (((green >> 16) * tg >> 8) * ta) >> 8;
            const uint32_t pb = (((blue >> 16) * tb >> 8) * ta) >> 8;
            const uint32_t keep = 255 - std::min(alpha, 255u);
            const uint32_t d = *out;
            const uint32_t dr = std::min(255u, pr + (((d >> 16) & 0xFFu) * keep + 127) / 255);
            const uint32_t dg = std::min(255u, pg + (((d >> 8) & 0xFFu) * keep + 127) / 255);
            const uint32_t db = std::min(255u, pb + ((d & 0xFFu) * keep + 127) / 255);
            *out = (d & 0xFF000000u) | (dr << 16) | (dg << 8) | db;
        }
    }
    if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
    return true;
}

}  // namespace dusk::SoftwareQuad
