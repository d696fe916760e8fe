#include "engine/graphics/SoftwareQuad.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dusk::SoftwareQuad {

namespace {

constexpr float kPi = 3.14159265358979f;

bool IsXrgb(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u &&
           f.Bmask == 0x000000FFu;
}

const uint32_t* Row(const SDL_Surface& s, int y) {
    return static_cast<const uint32_t*>(static_cast<const void*>(
        static_cast<const uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch));
}

uint32_t Texel(const SDL_Surface& s, int x, int y) {
    // Outside the picture is transparent: the rotated edges fade out smoothly.
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return 0;
    return Row(s, y)[x];
}

// a / b rounded down, b > 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Narrows [from, to) to the steps k for which lo ≤ start + k·step < hi (16.16 picture
// pixels along one axis), exactly, so the pixel loops test no bounds of their own. By
// division: an estimate trimmed step by step at each end is slower (its loops mispredict).
void Within(int32_t start, int32_t step, int32_t lo, int32_t hi, int& from, int& to) {
    const int64_t s = start, d = step;
    if (d == 0) {
        if (s < lo || s >= hi) to = from;
        return;
    }
    int64_t first = 0, last = 0;  // inclusive
    if (d > 0) {
        first = -FloorDiv(s - lo, d);
        last = FloorDiv(hi - 1 - s, d);
    } else {
        first = -FloorDiv(hi - 1 - s, -d);
        last = FloorDiv(s - lo, -d);
    }
    const int64_t newFrom = std::clamp<int64_t>(first, from, to);
    to = static_cast<int>(std::clamp<int64_t>(last + 1, newFrom, to));
    from = static_cast<int>(newFrom);
}

// std::lround(v) for |v| < 2^31 without the library call (two a row): the truncation
// and the remainder are exact in single precision.
int32_t Round(float v) {
    const auto t = static_cast<int32_t>(v);
    const float rest = v - static_cast<float>(t);
    return t + (rest >= 0.5f ? 1 : 0) - (rest <= -0.5f ? 1 : 0);
}

uint32_t Tint(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f));
}

// The bilinear mix of four texels (top-left, top-right, bottom-left, bottom-right) at
// fractions fx, fy (of 256) over *out. Weight × alpha first, so the colours mix
// premultiplied (no dark fringes); the tint is of 256, the blend over the target of 255.
#if defined(__SSE2__)
// The same integer arithmetic in 16-bit lanes: a texel's four channels side by side, two
// texels a register. Where a product outgrows 16 bits, mulhi gives its top half exactly.
class Mixer {
public:
    Mixer(uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta)
        : _tint(_mm_set_epi16(256, static_cast<short>(tr), static_cast<short>(tg),
                              static_cast<short>(tb), 256, static_cast<short>(tr),
                              static_cast<short>(tg), static_cast<short>(tb))),
          _alpha(_mm_set1_epi16(static_cast<short>(ta))) {}

    static bool Clear(__m128i p) {
        const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, top), _mm_setzero_si128())) ==
               0xFFFF;
    }

    void Mix(__m128i p, uint32_t fx, uint32_t fy, uint32_t* out) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i upper = _mm_unpacklo_epi8(p, zero), lower = _mm_unpackhi_epi8(p, zero);
        // (weight × alpha) / 256 with weight = (256 − fx or fx) · (256 − fy or fy): the
        // horizontal part times alpha fits 16 bits, the vertical one is taken by mulhi.
        const __m128i u = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)),
                                             _mm_set1_epi16(static_cast<short>(fx)));
        const __m128i tu = _mm_mullo_epi16(u, AlphaLanes(upper));
        const __m128i tl = _mm_mullo_epi16(u, AlphaLanes(lower));
        __m128i wu = tu, wl = zero;  // fy = 0: the top texels whole (256 · 256 is no 16 bits)
        if (fy != 0) {
            wu = _mm_mulhi_epu16(tu, _mm_set1_epi16(static_cast<short>((256 - fy) << 8)));
            wl = _mm_mulhi_epu16(tl, _mm_set1_epi16(static_cast<short>(fy << 8)));
        }
        // Each channel times its weight in 32 bits; the alpha lane counts weight × 256.
        const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const __m128i alpha256 = _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0);
        const __m128i cu = _mm_or_si128(_mm_and_si128(upper, colour), alpha256);
        const __m128i cl = _mm_or_si128(_mm_and_si128(lower, colour), alpha256);
        const __m128i mu = _mm_mullo_epi16(cu, wu), hu = _mm_mulhi_epu16(cu, wu);
        const __m128i ml = _mm_mullo_epi16(cl, wl), hl = _mm_mulhi_epu16(cl, wl);
        const __m128i sum =
            _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(mu, hu), _mm_unpackhi_epi16(mu, hu)),
                          _mm_add_epi32(_mm_unpacklo_epi16(ml, hl), _mm_unpackhi_epi16(ml, hl)));
        // Colours premultiplied × 65536, alpha × 65536: each to 0..255, then the tint.
        const __m128i q = _mm_srli_epi32(sum, 16);
        const __m128i q16 = _mm_packs_epi32(q, q);
        const __m128i tinted = _mm_srli_epi16(_mm_mullo_epi16(q16, _tint), 8);
        const __m128i v = _mm_srli_epi16(_mm_mullo_epi16(tinted, _alpha), 8);
        const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), AlphaLanes(v));
        const uint32_t d = *out;
        const __m128i d16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
        // (d · keep + 127) / 255, exact over this range.
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(d16, keep), _mm_set1_epi16(127));
        const __m128i kept = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
        const __m128i res = _mm_packus_epi16(_mm_add_epi16(v, kept), zero);
        *out = (d & 0xFF000000u) | (static_cast<uint32_t>(_mm_cvtsi128_si32(res)) & 0x00FFFFFFu);
    }

private:
    static __m128i AlphaLanes(__m128i px16) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)),
                                   _MM_SHUFFLE(3, 3, 3, 3));
    }
    __m128i _tint, _alpha;
};

using Texels = __m128i;
Texels Gather(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3) {
    return _mm_set_epi32(static_cast<int>(p3), static_cast<int>(p2), static_cast<int>(p1),
                         static_cast<int>(p0));
}
Texels Load(const uint32_t* row, const uint32_t* next) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(next)));
}
#else
struct Texels {
    uint32_t p[4];
};
Texels Gather(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3) {
    return {{p0, p1, p2, p3}};
}
Texels Load(const uint32_t* row, const uint32_t* next) {
    return {{row[0], row[1], next[0], next[1]}};
}

class Mixer {
public:
    Mixer(uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta)
        : _tr(tr), _tg(tg), _tb(tb), _ta(ta) {}

    static bool Clear(const Texels& t) { return ((t.p[0] | t.p[1] | t.p[2] | t.p[3]) >> 24) == 0; }

    void Mix(const Texels& t, uint32_t fx, uint32_t fy, uint32_t* out) const {
        const uint32_t w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
        uint32_t a = 0, red = 0, green = 0, blue = 0;
        for (int i = 0; i < 4; ++i) {
            const uint32_t wa = (w[i] * (t.p[i] >> 24)) >> 8;
            a += wa;
            red += wa * ((t.p[i] >> 16) & 0xFFu);
            green += wa * ((t.p[i] >> 8) & 0xFFu);
            blue += wa * (t.p[i] & 0xFFu);
        }
        const uint32_t alpha = ((a >> 8) * _ta) >> 8;
        const uint32_t pr = (((red >> 16) * _tr >> 8) * _ta) >> 8;
        const uint32_t pg = (((green >> 16) * _tg >> 8) * _ta) >> 8;
        const uint32_t pb = (((blue >> 16) * _tb >> 8) * _ta) >> 8;
        const uint32_t keep = 255 - std::min(alpha, 255u);
        const uint32_t d = *out;
        const uint32_t dr = std::min(255u, pr + (((d >> 16) & 0xFFu) * keep + 127) / 255);
        const uint32_t dg = std::min(255u, pg + (((d >> 8) & 0xFFu) * keep + 127) / 255);
        const uint32_t db = std::min(255u, pb + ((d & 0xFFu) * keep + 127) / 255);
        *out = (d & 0xFF000000u) | (dr << 16) | (dg << 8) | db;
    }

private:
    uint32_t _tr, _tg, _tb, _ta;
};
#endif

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
    const Mixer mixer(Tint(tint.r), Tint(tint.g), Tint(tint.b), ta);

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
    const auto fixed = [](float v) { return Round(v * 65536.0f); };
    const int32_t stepX = fixed(c * kx), stepY = fixed(-s * ky);
    constexpr int32_t kOne = 65536;
    // The run of visible texels lies inside the picture's edges: one run a row is enough.
    const bool margin = visible.x >= 1 && visible.x + visible.w <= picture.w - 1 &&
                        visible.y >= 1 && visible.y + visible.h <= picture.h - 1;

    if (SDL_MUSTLOCK(&target)) SDL_LockSurface(&target);
    for (int y = y0; y < y1; ++y) {
        const float dx = static_cast<float>(x0) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        const float lx = dx * c + dy * s + px;
        const float ly = -dx * s + dy * c + py;
        const int32_t sx0 = fixed(ox + lx * kx - 0.5f), sy0 = fixed(oy + ly * ky - 0.5f);
        // The run whose 2×2 texels touch the visible box, and inside it the run whose
        // texels all lie in the picture (read straight, no edge checks).
        int from = 0, to = x1 - x0;
        Within(sx0, stepX, (visible.x - 1) * kOne, (visible.x + visible.w) * kOne, from, to);
        Within(sy0, stepY, (visible.y - 1) * kOne, (visible.y + visible.h) * kOne, from, to);
        if (from >= to) continue;
        int inFrom = from, inTo = to;
        if (!margin) {
            Within(sx0, stepX, 0, (picture.w - 1) * kOne, inFrom, inTo);
            Within(sy0, stepY, 0, (picture.h - 1) * kOne, inFrom, inTo);
        }
        if (inFrom >= inTo) inFrom = inTo = to;
        uint32_t* out =
            static_cast<uint32_t*>(static_cast<void*>(static_cast<uint8_t*>(target.pixels) +
                                                      static_cast<ptrdiff_t>(y) * target.pitch)) +
            x0;
        const auto edge = [&](int k) {
            const int32_t sx = sx0 + stepX * k, sy = sy0 + stepY * k;
            const int ix = sx >> 16, iy = sy >> 16;
            const Texels t = Gather(Texel(picture, ix, iy), Texel(picture, ix + 1, iy),
                                    Texel(picture, ix, iy + 1), Texel(picture, ix + 1, iy + 1));
            if (Mixer::Clear(t)) return;
            mixer.Mix(t, (static_cast<uint32_t>(sx) >> 8) & 0xFFu,
                      (static_cast<uint32_t>(sy) >> 8) & 0xFFu, out + k);
        };
        for (int k = from; k < inFrom; ++k) edge(k);
        const auto* base = static_cast<const uint8_t*>(picture.pixels);
        int32_t sx = sx0 + stepX * inFrom, sy = sy0 + stepY * inFrom;
        for (int k = inFrom; k < inTo; ++k, sx += stepX, sy += stepY) {
            const auto* row = static_cast<const uint32_t*>(static_cast<const void*>(
                                  base + static_cast<ptrdiff_t>(sy >> 16) * picture.pitch)) +
                              (sx >> 16);
            const auto* next = static_cast<const uint32_t*>(
                static_cast<const void*>(reinterpret_cast<const uint8_t*>(row) + picture.pitch));
            const Texels t = Load(row, next);
            // Most of a sprite's box is clear: nothing to mix there.
            if (Mixer::Clear(t)) continue;
            mixer.Mix(t, (static_cast<uint32_t>(sx) >> 8) & 0xFFu,
                      (static_cast<uint32_t>(sy) >> 8) & 0xFFu, out + k);
        }
        for (int k = inTo; k < to; ++k) edge(k);
    }
    if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
    return true;
}

}  // namespace dusk::SoftwareQuad
