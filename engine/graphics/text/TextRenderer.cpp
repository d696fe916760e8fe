/*
 * Draws text requests by looking for a finished picture first and laying the text out only when
 * there is none. Draw hashes the request and asks FindBlock; on a miss, Layout parses and places
 * the text, then static text goes through Composite into a cached texture while animated text goes
 * through DrawAnimated glyph by glyph. Layout works at a quantised font size and returns the
 * factor that brings its pixels back to the requested size. Measure and Draw share the same span
 * and layout buffers, so each call overwrites the previous result. EndFrame has to run once per
 * frame, as its counter is the clock for freeing blocks.
 */
#include "engine/graphics/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Log.h"

namespace dusk {

namespace {

constexpr int kEvictAfterFrames = 300;
constexpr float kSizeStep = 1.06f;

// Text is rendered at sizes in 6 % steps and scaled to the exact size: a label in a
// popup's scale animation then reuses a few renderings instead of one per frame.
int QuantisedSize(float pixels) {
    // Small sizes round to whole pixels, at least 1. Above 16 the nearest power of 1.06 is taken:
    // 40 is 15.7 steps above 16, rounds to 16 steps, and gives 41.
    if (pixels <= 16.0f) return std::max(1, static_cast<int>(std::lround(pixels)));
    float steps = std::round(std::log(pixels / 16.0f) / std::log(kSizeStep));
    return static_cast<int>(std::lround(16.0f * std::pow(kSizeStep, steps)));
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Takes the hash so far as its start value, so several fields can be chained into one key.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// "Over" for straight (non-premultiplied) alpha, so glyph edges on the transparent
// block keep their colour instead of darkening.
void BlendPixel(Uint8* dst, Uint8 r, Uint8 g, Uint8 b, float a) {
    float da = dst[3] / 255.0f;
    float oa = a + da * (1.0f - a);
    // Nothing visible on either side; going on would divide by zero in mix.
    if (oa <= 0.0f) return;
    auto mix = [&](Uint8 s, Uint8 d) {
        return static_cast<Uint8>(std::lround((s * a + d * da * (1.0f - a)) / oa));
    };
    dst[0] = mix(r, dst[0]);
    dst[1] = mix(g, dst[1]);
    dst[2] = mix(b, dst[2]);
    dst[3] = static_cast<Uint8>(std::lround(oa * 255.0f));
}

}  // namespace

// Answers TextLayout's size questions from the owner's fonts. The font member is a view that owns
// nothing, so Layout sets it anew before each Build. Sizes are rounded to whole pixels, at least
// 1, the same rounding drawing uses, so that advances match the glyphs drawn.
class TextRenderer::Metrics final : public GlyphMetrics {
public:
    explicit Metrics(TextRenderer& owner) : _owner(owner) {}
    std::string_view font;

    // Passes render as false: measuring fills in the glyph's advance but rasterises nothing.
    float Advance(char32_t ch, float pixelSize, const TextStyle& style) override {
        return _owner
            .GlyphFor(ch, std::max(1, static_cast<int>(std::lround(pixelSize))), StyleBits(style),
                      font, false)
            .advance;
    }
    float Ascent(float pixelSize) override {
        // Asks for the base face without style bits, so bold and regular characters of one size
        // get the same baseline. Without a font, 0.8 of the size stands in.
        TTF_Font* f =
            _owner._fonts.BaseFont(std::max(1, static_cast<int>(std::lround(pixelSize))), 0, font);
        return f ? static_cast<float>(TTF_FontAscent(f)) : pixelSize * 0.8f;
    }
    float LineHeight(float pixelSize) override {
        TTF_Font* f =
            _owner._fonts.BaseFont(std::max(1, static_cast<int>(std::lround(pixelSize))), 0, font);
        return f ? static_cast<float>(TTF_FontLineSkip(f)) : pixelSize * 1.2f;
    }

private:
    TextRenderer& _owner;
};

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string assetsRoot)
    : _renderer(renderer),
      _fonts(std::move(assetsRoot)),
      _metrics(std::make_unique<Metrics>(*this)) {}

// Textures belong to the SDL renderer, which this class does not own, so the renderer must still
// exist when this runs.
TextRenderer::~TextRenderer() {
    for (auto& [key, g] : _glyphs) {
        if (g.texture) SDL_DestroyTexture(g.texture);
        if (g.surface) SDL_FreeSurface(g.surface);
    }
    for (auto& [key, b] : _blocks)
        if (b.texture) SDL_DestroyTexture(b.texture);
}

// Only bold and italic affect the font lookup. Colour and wave are applied while drawing, so spans
// differing only in those share cached glyphs.
int TextRenderer::StyleBits(const TextStyle& style) {
    return (style.bold ? FontLibrary::kBold : 0) | (style.italic ? FontLibrary::kItalic : 0);
}

// Finds or creates the cache entry for a character in the face FontFor picks. The key is face and
// character, so size and style count only through that face. If there is no face, the result is
// one shared static entry, half the size wide and without a surface, which the next such call
// overwrites.
TextRenderer::Glyph& TextRenderer::GlyphFor(char32_t ch, int pixelSize, int style,
                                            std::string_view font, bool render) {
    static Glyph none;
    TTF_Font* f = _fonts.FontFor(ch, pixelSize, style, font);
    if (!f) {
        none = Glyph{};
        none.advance = pixelSize * 0.5f;
        return none;
    }
    auto [it, added] = _glyphs.try_emplace(GlyphKey{f, ch});
    Glyph& g = it->second;
    if (added) {
        int minx, maxx, miny, maxy, advance = 0;
        if (TTF_GlyphMetrics32(f, ch, &minx, &maxx, &miny, &maxy, &advance) == 0)
            g.advance = static_cast<float>(advance);
        g.ascent = TTF_FontAscent(f);
    }
    if (render && !g.rendered) {
        // Set before the attempt, so a glyph that fails to render is not tried again; its surface
        // stays null and the drawing code skips it.
        g.rendered = true;
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255})) {
            // White pixels let one surface serve any text colour. RGBA32 fixes the byte order in
            // memory, which Composite relies on when it reads byte 3 as coverage.
            g.surface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    return g;
}

float TextRenderer::Layout(const TextDraw& text, std::vector<RichSpan>& spans,
                           TextLayoutResult& out) {
    // A 40-pixel label is laid out at 41, so scale is about 0.976 and a 200-pixel rect becomes 205
    // layout pixels wide. Lines therefore break where they fit once scaled back.
    int size = QuantisedSize(text.fontSize);
    float scale = text.fontSize / static_cast<float>(size);
    // Colours are baked at full alpha; the label's alpha is applied when drawing.
    RichText::Parse(text.text, text.color.WithAlpha(1.0f), text.fontSize, text.richText, spans);
    // Must come before Build, because the counted number can have other digits and so another
    // width.
    RichText::ApplyIncr(spans, text.animationTime);
    _metrics->font = text.font;
    TextLayout::Build(spans, static_cast<float>(size), text.rect.w / scale, text.wrap,
                      HorizontalFactor(text.alignment), text.lineSpacing, *_metrics, out);
    return scale;
}

Vector2 TextRenderer::Measure(const TextDraw& text) {
    float scale = Layout(text, _spans, _layout);
    return _layout.size * scale;
}

// Two different requests can share a hash, so the fields themselves are compared. Position, rect
// height and alpha are left out: they are applied when the block is drawn and do not change its
// pixels.
TextRenderer::Block* TextRenderer::FindBlock(uint64_t hash, const TextDraw& t, uint32_t rgb) {
    auto range = _blocks.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        Block& b = it->second;
        if (b.text == t.text && b.font == t.font && b.fontSize == t.fontSize &&
            b.width == t.rect.w && b.lineSpacing == t.lineSpacing && b.rgb == rgb &&
            b.alignment == static_cast<int>(t.alignment) && b.wrap == t.wrap &&
            b.richText == t.richText)
            return &b;
    }
    return nullptr;
}

// Blends the glyphs into one surface and uploads it. The first pass renders the glyphs and finds
// the width needed, the second draws them. w and h come back in layout pixels, and the caller owns
// the texture, which is null on failure.
SDL_Texture* TextRenderer::Composite(const std::vector<RichSpan>& spans,
                                     const TextLayoutResult& layout, std::string_view font, int& w,
                                     int& h) {
    float maxRight = layout.size.x;
    for (const PlacedGlyph& pg : layout.glyphs) {
        const TextStyle& st = spans[pg.span].style;
        Glyph& g =
            GlyphFor(pg.ch, static_cast<int>(std::lround(pg.pixelSize)), StyleBits(st), font, true);
        // A glyph's picture can reach past its advance, as italics do, and would be cut off at the
        // layout width.
        if (g.surface) maxRight = std::max(maxRight, pg.x + static_cast<float>(g.surface->w));
    }
    w = std::max(1, static_cast<int>(std::ceil(maxRight)) + 1);
    h = std::max(1, static_cast<int>(std::ceil(layout.size.y)) + 1);
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, 0);
    for (const PlacedGlyph& pg : layout.glyphs) {
        const TextStyle& st = spans[pg.span].style;
        int size = static_cast<int>(std::lround(pg.pixelSize));
        Glyph& g = GlyphFor(pg.ch, size, StyleBits(st), font, true);
        if (!g.surface) continue;
        // A fallback face has its own ascent: line its baseline up with the base face's.
        TTF_Font* base = _fonts.BaseFont(size, 0, font);
        // With a base ascent of 30 and a fallback ascent of 26 the glyph moves down 4 pixels.
        int dy = base ? TTF_FontAscent(base) - g.ascent : 0;
        int ox = static_cast<int>(std::lround(pg.x)), oy = static_cast<int>(std::lround(pg.y)) + dy;
        Uint8 r = Byte(st.color.r), gg = Byte(st.color.g), b = Byte(st.color.b);
        for (int y = 0; y < g.surface->h; ++y) {
            int ty = oy + y;
            if (ty < 0 || ty >= h) continue;
            auto* src = static_cast<Uint8*>(g.surface->pixels) + y * g.surface->pitch;
            auto* dst = static_cast<Uint8*>(block->pixels) + ty * block->pitch;
            for (int x = 0; x < g.surface->w; ++x) {
                int tx = ox + x;
                if (tx < 0 || tx >= w || src[x * 4 + 3] == 0) continue;
                // Coverage times the span's own alpha; the label's alpha is not in here, since
                // Layout parsed with it set to 1.
                BlendPixel(dst + tx * 4, r, gg, b, src[x * 4 + 3] / 255.0f * st.color.a);
            }
        }
        if (st.underline) {
            // oy + g.ascent is the baseline. At size 32 the line sits 2 pixels below it and is 2
            // pixels thick; the max keeps both at 1 or more for small text.
            SDL_Rect line{ox, oy + g.ascent + std::max(1, size / 12),
                          static_cast<int>(std::ceil(g.advance)), std::max(1, size / 16)};
            SDL_FillRect(block, &line, SDL_MapRGBA(block->format, r, gg, b, Byte(st.color.a)));
        }
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, block);
    SDL_FreeSurface(block);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Here x and y are the block's top-left on screen, while glyph positions and dy are layout pixels,
// so those are multiplied by scale.
void TextRenderer::DrawAnimated(const TextDraw& text, const std::vector<RichSpan>& spans,
                                const TextLayoutResult& layout, float x, float y, float scale) {
    for (const PlacedGlyph& pg : layout.glyphs) {
        const TextStyle& st = spans[pg.span].style;
        int size = static_cast<int>(std::lround(pg.pixelSize));
        Glyph& g = GlyphFor(pg.ch, size, StyleBits(st), text.font, true);
        if (!g.surface) continue;
        // Uploaded on first use here, since Composite needs only the surface. After a failed
        // upload the glyph is skipped and tried again on the next draw.
        if (!g.texture) {
            g.texture = SDL_CreateTextureFromSurface(_renderer, g.surface);
            if (!g.texture) continue;
            SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
        }
        TTF_Font* base = _fonts.BaseFont(size, 0, text.font);
        float dy = base ? static_cast<float>(TTF_FontAscent(base) - g.ascent) : 0.0f;
        // The wave: each character bobs a sixth of an em, a little behind its left neighbour.
        if (st.wave)
            dy -= std::sin(text.animationTime * 8.0f - static_cast<float>(pg.index) * 0.6f) *
                  pg.pixelSize * 0.16f;
        // The texture is shared by other spans and labels using this glyph, so colour and alpha
        // are set before each copy. The label's alpha is multiplied in because the parsed colours
        // do not contain it.
        SDL_SetTextureColorMod(g.texture, Byte(st.color.r), Byte(st.color.g), Byte(st.color.b));
        SDL_SetTextureAlphaMod(g.texture, Byte(st.color.a * text.color.a));
        SDL_FRect dst{x + pg.x * scale, y + (pg.y + dy) * scale,
                      static_cast<float>(g.surface->w) * scale,
                      static_cast<float>(g.surface->h) * scale};
        SDL_RenderCopyF(_renderer, g.texture, nullptr, &dst);
    }
}

void TextRenderer::Draw(const TextDraw& text) {
    if (text.text.empty() || text.fontSize <= 0.5f || text.color.a <= 0.0f) return;
    // The cached block is baked at full alpha: fading a label only changes the alpha mod.
    uint32_t rgb = (static_cast<uint32_t>(Byte(text.color.r)) << 16) |
                   (static_cast<uint32_t>(Byte(text.color.g)) << 8) | Byte(text.color.b);
    uint64_t hash = Fnv(1469598103934665603ull, text.text.data(), text.text.size());
    hash = Fnv(hash, text.font.data(), text.font.size());
    // Hashes the same fields FindBlock compares. A new property that changes the pixels must also
    // be stored in Block and compared there, or a stale picture would be reused. Plain arrays have
    // no padding, so equal values give equal bytes.
    float numbers[3] = {text.fontSize, text.rect.w, text.lineSpacing};
    hash = Fnv(hash, numbers, sizeof numbers);
    int flags[4] = {static_cast<int>(rgb), static_cast<int>(text.alignment), text.wrap,
                    text.richText};
    hash = Fnv(hash, flags, sizeof flags);

    Block* block = FindBlock(hash, text, rgb);
    if (block && block->texture) {
        block->lastUsed = _frame;
        // A 40-pixel block in a 100-pixel rect starts 0, 30 or 60 pixels down for upper, middle or
        // lower. Taller text gives a negative offset and sticks out of the rect.
        float vy = text.rect.y +
                   (text.rect.h - static_cast<float>(block->h)) * VerticalFactor(text.alignment);
        SDL_FRect dst{text.rect.x, vy, static_cast<float>(block->w), static_cast<float>(block->h)};
        SDL_SetTextureAlphaMod(block->texture, Byte(text.color.a));
        SDL_RenderCopyF(_renderer, block->texture, nullptr, &dst);
        return;
    }

    float scale = Layout(text, _spans, _layout);
    // Lines were aligned in rect.w ÷ scale; without a width they start at the rect's left.
    float x = text.rect.x;
    // Needs the spans Layout has just parsed. Animated text is not stored, as its picture would be
    // out of date by the next frame.
    if (RichText::IsAnimated(_spans, text.animationTime)) {
        float y =
            text.rect.y + (text.rect.h - _layout.size.y * scale) * VerticalFactor(text.alignment);
        DrawAnimated(text, _spans, _layout, x, y, scale);
        return;
    }
    // Copies both strings, because the entry outlives the request. The values follow the order of
    // Block's fields.
    Block b{std::string(text.text),
            std::string(text.font),
            text.fontSize,
            text.rect.w,
            text.lineSpacing,
            rgb,
            static_cast<int>(text.alignment),
            text.wrap,
            text.richText};
    int w = 0, h = 0;
    b.texture = Composite(_spans, _layout, text.font, w, h);
    // The block is stored at the drawn size so the cached path needs no layout.
    b.w = static_cast<int>(std::lround(static_cast<float>(w) * scale));
    b.h = static_cast<int>(std::lround(static_cast<float>(h) * scale));
    b.lastUsed = _frame;
    // A failed block is not cached, so the next Draw tries again.
    if (!b.texture) return;
    // Block has no destructor, so moving it only copies the texture pointer; the texture is freed
    // in EndFrame or in the destructor.
    Block& stored = _blocks.emplace(hash, std::move(b))->second;
    float vy =
        text.rect.y + (text.rect.h - static_cast<float>(stored.h)) * VerticalFactor(text.alignment);
    SDL_FRect dst{x, vy, static_cast<float>(stored.w), static_cast<float>(stored.h)};
    SDL_SetTextureAlphaMod(stored.texture, Byte(text.color.a));
    SDL_RenderCopyF(_renderer, stored.texture, nullptr, &dst);
}

// Sweeps the blocks once every 60 frames. A block last drawn in frame 0 is exactly 300 old at
// frame 300, which is not enough, and goes at frame 360.
void TextRenderer::EndFrame() {
    ++_frame;
    if (_frame % 60 != 0) return;
    for (auto it = _blocks.begin(); it != _blocks.end();) {
        if (_frame - it->second.lastUsed > kEvictAfterFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _blocks.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dusk
