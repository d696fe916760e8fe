/*
 * Splits measured characters into index ranges, one per line, in a single pass. Break tracks the
 * start of the current line, its width so far and the last place where CanBreakBetween allowed a
 * break; on overflow it closes the line there and carries the rest over. Spaces at the end of a
 * line are cut from its range and width.
 */
#include "engine/graphics/text/LineBreaker.h"

#include <algorithm>
#include <string_view>

namespace dusk {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

// Closing marks never start a line; opening marks never end one.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"。．，、！？：；）」』】〉》〕］｝”’・ー…‥ゝゞヽヾ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュ"
        U"ョヮヵヶ"
        U",.!?;:)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〈《〔［｛“‘([{$#";
    return kOpening.find(c) != std::u32string_view::npos;
}

}  // namespace

bool LineBreaker::IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x2FFF) ||
           (c >= 0x3000 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

bool LineBreaker::CanBreakBetween(char32_t before, char32_t after) {
    if (after == U'\n') return false;
    if (IsSpace(after)) return false;  // spaces hang at the end of the line
    if (IsSpace(before)) return true;
    // Spaces were settled above, so these sets matter where one side is CJK: "字。" stays together,
    // while "a字" may split.
    if (NoBreakBefore(after) || NoBreakAfter(before)) return false;
    return IsCjk(before) || IsCjk(after);
}

std::vector<TextLine> LineBreaker::Break(std::span<const LayoutChar> chars, float maxWidth,
                                         bool wrap) {
    std::vector<TextLine> lines;
    Break(chars, maxWidth, wrap, lines);
    return lines;
}

void LineBreaker::Break(std::span<const LayoutChar> chars, float maxWidth, bool wrap,
                        std::vector<TextLine>& lines) {
    lines.clear();
    const int n = static_cast<int>(chars.size());
    auto widthOf = [&](int begin, int end) {
        float w = 0.0f;
        for (int k = begin; k < end; ++k) w += chars[k].advance;
        return w;
    };
    auto push = [&](int begin, int end) {
        while (end > begin && IsSpace(chars[end - 1].ch)) --end;
        lines.push_back({begin, end, widthOf(begin, end)});
    };
    const bool wrapping = wrap && maxWidth > 0.0f;
    int start = 0, lastBreak = -1;
    float width = 0.0f;
    for (int i = 0; i < n; ++i) {
        const char32_t c = chars[i].ch;
        if (c == U'\n') {
            push(start, i);
            start = i + 1;
            lastBreak = -1;
            width = 0.0f;
            continue;
        }
        if (i > start && CanBreakBetween(chars[i - 1].ch, c)) lastBreak = i;
        // A break needs something visible on the line, so leading spaces cannot make an empty
        // line, and a single character wider than the limit is still placed.
        bool visibleBefore = std::any_of(chars.begin() + start, chars.begin() + i,
                                         [](const LayoutChar& x) { return !IsSpace(x.ch); });
        // With advances of 10 and maxWidth 35, "ab cd" overflows at c (30 + 10); lastBreak is 3,
        // so the first line is [0, 2) with width 20. Spaces never trigger a break; the small
        // tolerance absorbs rounding in the summed advances.
        if (wrapping && !IsSpace(c) && width + chars[i].advance > maxWidth + 1e-3f &&
            visibleBefore) {
            // Back to the last break opportunity; a word longer than the line is split here.
            int end = lastBreak > start ? lastBreak : i;
            push(start, end);
            start = end;
            while (start < i && IsSpace(chars[start].ch)) ++start;
            lastBreak = -1;
            width = widthOf(start, i);
        }
        width += chars[i].advance;
    }
    // Runs even when nothing is left, so empty input, or a trailing newline, gives an empty last
    // line.
    push(start, n);
}

}  // namespace dusk
