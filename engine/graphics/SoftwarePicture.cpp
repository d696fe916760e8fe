/*
 * Measures once where each row of an ARGB picture starts and stops being clear, then blends only
 * those runs into a 32-bit surface. The constructor fills the row spans and the visible box; Draw
 * clips each span and hands it to PlainRow when the tint rounds to opaque white, else to
 * TintedRow. These work in groups and finish the last pixels with Plain or Tinted, so the vector
 * code has to round exactly as those two do, or a pixel would change with its place in the run. No
 * path changes the target's top byte.
 */
#include "engine/graphics/SoftwarePicture.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DUSK_WIDE_BLEND 1
#endif

namespace dusk {

namespace {

bool IsXrgb(const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u &&
           f.Bmask == 0x000000FFu;
}

uint32_t* Row(const SDL_Surface& s, int y) {
    return static_cast<uint32_t*>(
        static_cast<void*>(static_cast<uint8_t*>(s.pixels) + static_cast<ptrdiff_t>(y) * s.pitch));
}

uint32_t Byte(float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// SDL's per-pixel alpha blit: s·a / 256 + d·(255 − a) / 256 per channel, each
// rounded down; a copy when opaque.
uint32_t Plain(uint32_t s, uint32_t d) {
    // The two shortcuts change results, not only speed: at alpha 255 the formula would turn a
    // source of 255 into 255 · 255 / 256 = 254, and at alpha 0 it would darken the target
    // likewise. In between, alpha 128 with a source of 200 over 100 gives 100 + 49 = 149.
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return (d & 0xFF000000u) | (s & 0x00FFFFFFu);
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFFu, dc = (d >> shift) & 0xFFu;
        out |= ((sc * a >> 8) + (dc * (255 - a) >> 8)) << shift;
    }
    return out;
}

// SDL's generic modulated blend: the tint and alpha divided by 255, then over.
uint32_t Tinted(uint32_t s, uint32_t d, const uint32_t mod[4]) {
    // Dividing by 255 needs no shortcuts: alpha 0 gives the target back, 255 the tinted source.
    // Alpha 200 under a tint alpha of 128 becomes 100, and an untinted 255 over 50 then gives 100
    // + 30 = 130. TintedHalf repeats these truncating divisions in the same order.
    const uint32_t a = (s >> 24) * mod[3] / 255;
    uint32_t out = d & 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const uint32_t sc = ((s >> shift) & 0xFFu) * mod[i] / 255 * a / 255;
        const uint32_t dc = (d >> shift) & 0xFFu;
        out |= ((sc + (255 - a) * dc / 255) & 0xFFu) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// x / 255 for 0 ≤ x ≤ 255 · 255, exact, in 16-bit lanes.
__m128i Div255(__m128i x) {
    // 65025 gives 65280 >> 8 = 255 and 254 gives 255 >> 8 = 0; the largest sum still fits 16
    // unsigned bits.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}

// Each pixel's alpha in all four of its 16-bit lanes (two pixels).
__m128i AlphaLanes(__m128i px16) {
    const __m128i lo = _mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_shufflehi_epi16(lo, _MM_SHUFFLE(3, 3, 3, 3));
}

__m128i PlainHalf(__m128i s, __m128i d) {
    const __m128i a = AlphaLanes(s);
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    // Each product is at most 65025, so its low 16 bits hold it whole. The two are shifted apart,
    // not summed first, to round down twice as Plain does. The alpha lanes come out meaningless;
    // the callers put the target's top byte there.
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
}

#if defined(DUSK_WIDE_BLEND)
// The same blend eight pixels at a time, on processors that have AVX2 (checked once);
// the range circles' discs are most of a full town's frame. Returns the pixels done.
[[gnu::target("avx2")]] int PlainRowWide(const uint32_t* src, uint32_t* dst, int n) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255),
                  top = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_and_si256(s, top);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, top);
        __m256i out = s;
        if (_mm256_movemask_epi8(opaque) != -1) {
            // Two pixels per 128-bit lane, low and high halves, as in the narrow blend.
            const __m256i sl = _mm256_unpacklo_epi8(s, zero), sh = _mm256_unpackhi_epi8(s, zero);
            const __m256i al = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sl, 0xFF), 0xFF);
            const __m256i ah = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sh, 0xFF), 0xFF);
            const __m256i lo = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(sl, al), 8),
                _mm256_srli_epi16(
                    _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, al)),
                    8));
            const __m256i hi = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(sh, ah), 8),
                _mm256_srli_epi16(
                    _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, ah)),
                    8));
            // Unpacking and packing both work within 128-bit lanes, so the pixels come back in
            // their first order.
            out = _mm256_packus_epi16(lo, hi);
            if (_mm256_movemask_epi8(_mm256_or_si256(opaque, clear)) != 0) {
                // Without these two picks an opaque 255 would come out as 254, and the target
                // under a clear pixel would darken.
                out = _mm256_blendv_epi8(out, s, opaque);
                out = _mm256_blendv_epi8(out, d, clear);
            }
        }
        out = _mm256_blendv_epi8(out, d, top);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), out);
    }
    return i;
}

// PlainRow asks this before it calls PlainRowWide, whose instructions a processor without AVX2
// cannot run.
bool HasWideBlend() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

void PlainRow(const uint32_t* src, uint32_t* dst, int n, bool wide) {
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
#if defined(DUSK_WIDE_BLEND)
    // The loops below take up whatever is left: a run of 15 goes as 8 + 4 + 3 here, or as 12 + 3
    // without the wide blend.
    if (wide && HasWideBlend()) i = PlainRowWide(src, dst, n);
#else
    (void)wide;
#endif
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_and_si128(s, top);
        // Clear and opaque groups of four are common: no arithmetic for them.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, top)) == 0xFFFF) {
            out = s;
        } else {
            const __m128i lo = PlainHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            const __m128i hi = PlainHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
            out = _mm_packus_epi16(lo, hi);
            // SDL copies an opaque pixel and leaves the target under a clear one; inside
            // a translucent area (a range circle) there are neither.
            const __m128i opaque = _mm_cmpeq_epi32(alpha, top);
            const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
            if (_mm_movemask_epi8(_mm_or_si128(opaque, clear)) != 0) {
                // SSE2 has no blend by mask, so and/andnot do the picking: the source where
                // opaque, then the target where clear, the mix elsewhere.
                out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
                out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
            }
        }
        out = _mm_or_si128(_mm_andnot_si128(top, out), _mm_and_si128(top, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    for (; i < n; ++i) dst[i] = Plain(src[i], dst[i]);
}

__m128i TintedHalf(__m128i s, __m128i d, __m128i mod) {
    // Tint and alpha first, then the colours by the new alpha (its own lane by 255).
    const __m128i m = Div255(_mm_mullo_epi16(s, mod));
    // Lanes are listed from the highest, so this marks lane 3, the alpha, of both pixels.
    // Multiplied and divided by 255 it passes unchanged, while the colours are scaled by the new
    // alpha.
    const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i a = AlphaLanes(m);
    const __m128i by =
        _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, _mm_set1_epi16(255)));
    const __m128i sc = Div255(_mm_mullo_epi16(m, by));
    const __m128i keep = Div255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d));
    // The first part is at most a and the second at most 255 − a, so the sum fits a byte.
    return _mm_add_epi16(sc, keep);
}

void TintedRow(const uint32_t* src, uint32_t* dst, int n, const uint32_t mod[4]) {
    const __m128i zero = _mm_setzero_si128(), top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const auto m16 = [&](int i) { return static_cast<short>(mod[i]); };
    // mod runs red, green, blue, alpha, but a pixel's lanes run blue, green, red, alpha from the
    // lowest; listed from the highest that is 3, 0, 1, 2.
    const __m128i modLanes =
        _mm_set_epi16(m16(3), m16(0), m16(1), m16(2), m16(3), m16(0), m16(1), m16(2));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, top), zero)) == 0xFFFF) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo =
            TintedHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), modLanes);
        const __m128i hi =
            TintedHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), modLanes);
        __m128i out = _mm_packus_epi16(lo, hi);
        out = _mm_or_si128(_mm_andnot_si128(top, out), _mm_and_si128(top, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    for (; i < n; ++i) dst[i] = Tinted(src[i], dst[i], mod);
}
#else
void PlainRow(const uint32_t* src, uint32_t* dst, int n, bool /*wide*/) {
    for (int i = 0; i < n; ++i) dst[i] = Plain(src[i], dst[i]);
}

void TintedRow(const uint32_t* src, uint32_t* dst, int n, const uint32_t mod[4]) {
    for (int i = 0; i < n; ++i) dst[i] = Tinted(src[i], dst[i], mod);
}
#endif

}  // namespace

SoftwarePicture::SoftwarePicture(SDL_Surface* pixels) : _pixels(pixels) {
    // The surface is owned even when its format is refused: _rows then stays empty, which makes
    // Draw return false, and the destructor still frees the surface.
    if (!_pixels || _pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    _rows.resize(static_cast<size_t>(_pixels->h));
    for (int y = 0; y < _pixels->h; ++y) {
        const uint32_t* row = Row(*_pixels, y);
        // Clear pixels between the ends stay in the run; a wholly clear row ends with both at the
        // width.
        int from = 0, to = _pixels->w;
        while (from < to && (row[from] >> 24) == 0) ++from;
        while (to > from && (row[to - 1] >> 24) == 0) --to;
        _rows[static_cast<size_t>(y)] = {from, to};
        if (from == to) continue;
        // Zero width means no row has counted yet, as a counted one is at least a pixel wide. Rows
        // come from the top down, so the box's top is settled by the first: row 2 with 3..8, then
        // row 5 with 1..6, give {1, 2, 7, 4}.
        if (_visible.w == 0) {
            _visible = {from, y, to - from, 1};
            continue;
        }
        const int left = std::min(_visible.x, from), right = std::max(_visible.x + _visible.w, to);
        _visible = {left, _visible.y, right - left, y + 1 - _visible.y};
    }
}

SoftwarePicture::~SoftwarePicture() {
    if (_pixels) SDL_FreeSurface(_pixels);
}

size_t SoftwarePicture::Bytes() const {
    return _pixels ? static_cast<size_t>(_pixels->pitch) * static_cast<size_t>(_pixels->h) : 0;
}

bool SoftwarePicture::HasEightWide() {
#if defined(DUSK_WIDE_BLEND)
    return HasWideBlend();
#else
    return false;
#endif
}

bool SoftwarePicture::Draw(SDL_Surface& target, const SDL_Rect& clip, int x, int y, Color tint,
                           Blend blend) const {
    // A null picture has no rows either, so _pixels needs no test further down.
    if (!IsXrgb(*target.format) || _rows.empty()) return false;
    const uint32_t mod[4] = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    if (mod[3] == 0) return true;
    // Judged after rounding: a tint of 0.999 makes 254.7, so 255, and still takes the plain path.
    const bool plain = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    // The clip alone bounds the writes, so it has to lie inside the target.
    const int y0 = std::max(y, clip.y), y1 = std::min(y + _pixels->h, clip.y + clip.h);
    const int left = std::max(x, clip.x), right = std::min(x + _pixels->w, clip.x + clip.w);
    if (y0 >= y1 || left >= right) return true;
    // Locked only past the early returns, so each lock meets its unlock.
    if (SDL_MUSTLOCK(&target)) SDL_LockSurface(&target);
    for (int ty = y0; ty < y1; ++ty) {
        const Span& span = _rows[static_cast<size_t>(ty - y)];
        // At x = 10 a span of 3..8 covers target columns 13 to 17; with left at 15 the blend
        // starts there, from picture pixel 5.
        const int from = std::max(left, x + span.from), to = std::min(right, x + span.to);
        if (from >= to) continue;
        const uint32_t* src = Row(*_pixels, ty - y) + (from - x);
        uint32_t* dst = Row(target, ty) + from;
        // The blend width asked for matters only to plain rows; tinted ones ignore it.
        if (plain)
            PlainRow(src, dst, to - from, blend == Blend::Widest);
        else
            TintedRow(src, dst, to - from, mod);
    }
    if (SDL_MUSTLOCK(&target)) SDL_UnlockSurface(&target);
    return true;
}

}  // namespace dusk
