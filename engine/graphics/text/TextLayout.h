#pragma once
// Places the characters of parsed rich text: line breaking (LineBreaker), per-line
// horizontal alignment, baselines for mixed sizes. Font-agnostic: glyph sizes come
// from a GlyphMetrics (SDL_ttf in the SDL backend, fixed widths in tests).
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/graphics/text/LineBreaker.h"
#include "engine/graphics/text/RichText.h"

namespace dusk {

class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    /// Horizontal advance of `ch` at `pixelSize` in `style`, in pixels.
    virtual float Advance(char32_t ch, float pixelSize, const TextStyle& style) = 0;
    /// Height above the baseline of the tallest glyphs at `pixelSize`.
    virtual float Ascent(float pixelSize) = 0;
    /// Distance between baselines at `pixelSize`.
    virtual float LineHeight(float pixelSize) = 0;
};

/// One visible character. (x, y) is the top-left of its line box at its size, in
/// pixels from the block's top-left (y down).
struct PlacedGlyph {
    char32_t ch = 0;
    float x = 0.0f;
    float y = 0.0f;
    float pixelSize = 0.0f;
    int span = 0;   ///< index into the spans laid out
    int index = 0;  ///< position among all characters (for the wave's phase)
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    Vector2 size;  ///< the block's extent in pixels
    int lineCount = 0;

    /// Working storage of Build, kept so laying out again into the same result
    /// allocates nothing once it has held as long a text.
    struct Scratch {
        std::vector<LayoutChar> chars;
        std::vector<int> spanOf;
        std::vector<TextLine> lines;
    } scratch;
};

class TextLayout {
public:
    /// Lays out `spans` at `fontSize` pixels. `maxWidth` bounds wrapping and is the
    /// width lines are aligned in (0 = no limit, aligned in the widest line).
    /// `horizontal` is 0 (left), 0.5 (centre) or 1 (right).
    static void Build(const std::vector<RichSpan>& spans, float fontSize, float maxWidth, bool wrap,
                      float horizontal, float lineSpacing, GlyphMetrics& metrics,
                      TextLayoutResult& out);
};

}  // namespace dusk
