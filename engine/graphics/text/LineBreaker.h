#pragma once
// Breaks a run of measured characters into lines no wider than a limit, without
// SDL: Latin-like scripts break at spaces (a word wider than the line is split
// between characters), CJK text may break between any two characters except
// before closing and after opening punctuation. "\n" always breaks.
#include <span>
#include <vector>

namespace dusk {

/// One character to place: code point and advance width in pixels.
struct LayoutChar {
    char32_t ch = 0;
    float advance = 0.0f;
};

/// Characters [begin, end) of one line; `width` without trailing spaces. The break
/// character (a space or "\n" at the end) is not in the range.
struct TextLine {
    int begin = 0;
    int end = 0;
    float width = 0.0f;
    bool operator==(const TextLine&) const = default;
};

class LineBreaker {
public:
    /// Lines of `chars`; with wrap false (or maxWidth ≤ 0) only "\n" breaks. Empty input
    /// gives one empty line.
    static std::vector<TextLine> Break(std::span<const LayoutChar> chars, float maxWidth,
                                       bool wrap = true);
    /// The same into `lines` (cleared first), reusing its storage.
    static void Break(std::span<const LayoutChar> chars, float maxWidth, bool wrap,
                      std::vector<TextLine>& lines);
    /// Han, kana, hangul, CJK punctuation and full-width forms.
    static bool IsCjk(char32_t ch);
    /// May a line end between `before` and `after`?
    static bool CanBreakBetween(char32_t before, char32_t after);
};

}  // namespace dusk
