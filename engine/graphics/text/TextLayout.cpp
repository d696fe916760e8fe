/*
 * Turns styled spans into positioned glyphs in three passes: the spans are flattened into one list
 * of characters with advances, LineBreaker cuts that list into lines, and each line is then
 * aligned and set on a baseline. The working lists live in the result's scratch storage, so a
 * reused result keeps their capacity.
 */
#include "engine/graphics/text/TextLayout.h"

#include <algorithm>

namespace dusk {

void TextLayout::Build(const std::vector<RichSpan>& spans, float fontSize, float maxWidth,
                       bool wrap, float horizontal, float lineSpacing, GlyphMetrics& metrics,
                       TextLayoutResult& out) {
    out.glyphs.clear();
    out.size = {};
    out.lineCount = 0;

    std::vector<LayoutChar>& chars = out.scratch.chars;
    // Runs parallel to chars: spanOf[i] is the span of chars[i], which is how a line's range finds
    // its styles again.
    std::vector<int>& spanOf = out.scratch.spanOf;
    chars.clear();
    spanOf.clear();
    for (int s = 0; s < static_cast<int>(spans.size()); ++s) {
        float size = fontSize * spans[s].style.sizeScale;
        for (char32_t c : spans[s].text) {
            float advance = c == U'\n' ? 0.0f : metrics.Advance(c, size, spans[s].style);
            chars.push_back({c, advance});
            spanOf.push_back(s);
        }
    }
    std::vector<TextLine>& lines = out.scratch.lines;
    LineBreaker::Break(chars, maxWidth, wrap, lines);
    float widest = 0.0f;
    for (const TextLine& l : lines) widest = std::max(widest, l.width);
    float alignWidth = maxWidth > 0.0f ? maxWidth : widest;

    float top = 0.0f;
    for (const TextLine& line : lines) {
        // A line is as tall as its largest characters; an empty line takes the base size.
        float lineSize = line.begin < line.end ? 0.0f : fontSize;
        for (int i = line.begin; i < line.end; ++i)
            lineSize = std::max(lineSize, fontSize * spans[spanOf[i]].style.sizeScale);
        float ascent = metrics.Ascent(lineSize);
        // A 120-pixel line in a 200-pixel width starts at 0, 40 or 80 for left, centre or right.
        float x = (alignWidth - line.width) * horizontal;
        for (int i = line.begin; i < line.end; ++i) {
            float size = fontSize * spans[spanOf[i]].style.sizeScale;
            // Smaller characters share the line's baseline.
            float y = top + ascent - metrics.Ascent(size);
            // Blanks only move x on; they get no glyph but still use up an index.
            if (chars[i].ch != U' ' && chars[i].ch != U'\t')
                out.glyphs.push_back({chars[i].ch, x, y, size, spanOf[i], i});
            x += chars[i].advance;
        }
        top += metrics.LineHeight(lineSize) * lineSpacing;
        ++out.lineCount;
    }
    out.size = {std::max(widest, 0.0f), top};
}

}  // namespace dusk
