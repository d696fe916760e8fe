#pragma once
// Draws TextDraw requests with SDL_ttf through the FontLibrary chain. A static text
// block is composited once into a texture and cached by (text, size, colour,
// width, alignment, font, flags), so an unchanged label costs one quad per frame;
// alpha is applied when drawing, so fading a label does not re-render it. Animated
// text (<wave>, an <incr> still counting) is drawn glyph by glyph from a glyph
// cache. Entries unused for a few seconds are freed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/Renderer.h"
#include "engine/graphics/text/FontLibrary.h"
#include "engine/graphics/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace dusk {

class TextRenderer {
public:
    explicit TextRenderer(SDL_Renderer* renderer, std::string assetsRoot = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    FontLibrary& Fonts() { return _fonts; }
    void Draw(const TextDraw& text);
    Vector2 Measure(const TextDraw& text);
    /// Called once per presented frame: ages and frees unused cache entries.
    void EndFrame();
    size_t CachedBlocks() const { return _blocks.size(); }

private:
    struct Glyph {
        SDL_Surface* surface = nullptr;  // white, alpha = coverage; made on first draw
        SDL_Texture* texture = nullptr;  // made on first per-glyph draw
        float advance = 0.0f;
        int ascent = 0;  // of the face that drew it
        bool rendered = false;
    };
    struct GlyphKey {
        TTF_Font* font;
        char32_t ch;
        bool operator==(const GlyphKey&) const = default;
    };
    struct GlyphKeyHash {
        size_t operator()(const GlyphKey& k) const {
            return std::hash<const void*>()(k.font) * 31u + std::hash<char32_t>()(k.ch);
        }
    };
    struct Block {
        std::string text, font;
        float fontSize, width, lineSpacing;
        uint32_t rgb;
        int alignment;
        bool wrap, richText;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int lastUsed = 0;
    };
    class Metrics;

    /// Parses and lays out at the quantised size; returns drawn size ÷ laid-out size.
    float Layout(const TextDraw& text, std::vector<RichSpan>& spans, TextLayoutResult& out);
    Glyph& GlyphFor(char32_t ch, int pixelSize, int style, std::string_view font, bool render);
    static int StyleBits(const TextStyle& style);
    Block* FindBlock(uint64_t hash, const TextDraw& text, uint32_t rgb);
    SDL_Texture* Composite(const std::vector<RichSpan>& spans, const TextLayoutResult& layout,
                           std::string_view font, int& w, int& h);
    void DrawAnimated(const TextDraw& text, const std::vector<RichSpan>& spans,
                      const TextLayoutResult& layout, float x, float y, float scale);

    SDL_Renderer* _renderer;
    FontLibrary _fonts;
    std::unique_ptr<Metrics> _metrics;
    std::unordered_map<GlyphKey, Glyph, GlyphKeyHash> _glyphs;
    std::unordered_multimap<uint64_t, Block> _blocks;
    std::vector<RichSpan> _spans;
    TextLayoutResult _layout;
    int _frame = 0;
};

}  // namespace dusk
