#pragma once
// The rich-text tags the game's labels use, parsed into styled spans without SDL:
//   <color="red">…</color>   named colours or #RGB, #RRGGBB, #RRGGBBAA; quotes optional
//   <size=75%>…</size>       relative to the label's size; <size=40> absolute (label units)
//   <b> <i> <u>              bold, italic, underline
//   <wave>…</wave>           characters bob up and down
//   <incr>…</incr>           the number inside counts up to its value (IncrDuration seconds)
//   <br>                     a line break ("\n" works too)
// Tags nest; a closing tag ends the innermost open tag of its name. Unknown or
// malformed tags are shown as written, so a translation typo stays visible but harmless.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace dusk {

struct TextStyle {
    Color color = Color::White();
    /// Multiplies the label's font size (<size=75%> → 0.75; <size=40> → 40 ÷ label size).
    float sizeScale = 1.0f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool wave = false;
    /// Which <incr> pair the span belongs to, -1 for none.
    int incr = -1;

    bool operator==(const TextStyle&) const = default;
};

struct RichSpan {
    std::u32string text;
    TextStyle style;

    bool operator==(const RichSpan&) const = default;
};

class RichText {
public:
    /// Seconds an <incr> number takes to count up to its value.
    static constexpr float kIncrDuration = 1.0f;

    /// Spans of equal style are merged; empty spans are dropped. With richText false
    /// the whole text is one span of `base` style, tags included.
    static std::vector<RichSpan> Parse(std::string_view utf8, Color baseColor, float baseFontSize,
                                       bool richText = true);
    /// The same into `out`, reusing its spans' storage: parsing plain text again into
    /// the same vector allocates nothing once it has held text as long.
    static void Parse(std::string_view utf8, Color baseColor, float baseFontSize, bool richText,
                      std::vector<RichSpan>& out);
    /// "red", "#FF8000", "#f80", "#FF800080"; nullopt for anything else.
    static std::optional<Color> ParseColor(std::string_view text);
    /// The text without the tags Parse understands.
    static std::string StripTags(std::string_view utf8);
    /// Whether drawing the spans changes over time at `animationTime` (a wave, or an
    /// <incr> still counting), so the cached picture cannot be reused.
    static bool IsAnimated(const std::vector<RichSpan>& spans, float animationTime);
    /// `text` with its first number replaced by that number × progress (0..1), written
    /// with the same decimals; text without a number is returned unchanged.
    static std::u32string CountUp(std::u32string_view text, float progress);
    /// Replaces every <incr> span's number by its value at `animationTime`.
    static void ApplyIncr(std::vector<RichSpan>& spans, float animationTime);
};

}  // namespace dusk
