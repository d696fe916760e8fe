#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/text/LineBreaker.h"
#include "engine/graphics/text/TextLayout.h"
#include "engine/graphics/text/Utf8.h"

using namespace dusk;

namespace {

// Every character is 10 pixels wide; full-width (CJK) ones 20.
std::vector<LayoutChar> Measure(const std::u32string& text) {
    std::vector<LayoutChar> out;
    for (char32_t c : text) out.push_back({c, LineBreaker::IsCjk(c) ? 20.0f : 10.0f});
    return out;
}

std::vector<std::string> Lines(const std::string& utf8, float width, bool wrap = true) {
    std::u32string text = Utf8::Decode(utf8);
    std::vector<std::string> out;
    for (const TextLine& l : LineBreaker::Break(Measure(text), width, wrap))
        out.push_back(Utf8::Encode(std::u32string_view(text).substr(l.begin, l.end - l.begin)));
    return out;
}

using L = std::vector<std::string>;

TEST(LineBreaker, BreaksLatinAtSpacesAndCjkAnywhere) {
    struct Case {
        const char* text;
        float width;
        L lines;
    };
    const Case cases[] = {
        {"build a tower", 100, {"build a", "tower"}},
        {"build a tower", 130, {"build a tower"}},
        {"build   a tower", 60, {"build", "a", "tower"}},  // runs of spaces vanish at breaks
        {"extraordinary", 50, {"extra", "ordin", "ary"}},  // a word wider than the line
        {"one\ntwo three", 1000, {"one", "two three"}},
        {"a\n\nb", 1000, {"a", "", "b"}},
        {"建造一座塔楼", 60, {"建造一", "座塔楼"}},
        {"建造塔。然后", 60, {"建造", "塔。然", "后"}},  // no line starts with "。"
        {"「塔楼」建造", 60, {"「塔", "楼」建", "造"}},  // "「" never ends a line
        {"タワーを", 40, {"タ", "ワー", "を"}},          // "ー" stays with its kana
        {"타워를 건설", 60, {"타워를", "건설"}},
        {"Wave 3 波次", 80, {"Wave 3", "波次"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
        EXPECT_EQ(Lines(c.text, c.width), c.lines);
    }
}

TEST(LineBreaker, WithoutWrapOnlyNewlinesBreak) {
    EXPECT_EQ(Lines("a very long line\nnext", 20, false), (L{"a very long line", "next"}));
}

TEST(LineBreaker, LineWidthsLeaveOutTrailingSpaces) {
    auto lines = LineBreaker::Break(Measure(U"ab cd"), 40);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].width, 20);
    EXPECT_FLOAT_EQ(lines[1].width, 20);
}

class FixedMetrics : public GlyphMetrics {
public:
    float Advance(char32_t, float size, const TextStyle&) override { return size * 0.5f; }
    float Ascent(float size) override { return size * 0.8f; }
    float LineHeight(float size) override { return size * 1.25f; }
};

TEST(TextLayout, AlignsLinesAndSharesBaselines) {
    FixedMetrics m;
    TextLayoutResult out;
    auto spans = RichText::Parse("ab <size=50%>c</size>\nabcd", Color::White(), 20.0f);
    TextLayout::Build(spans, 20.0f, 100.0f, true, 0.5f, 1.0f, m, out);
    ASSERT_EQ(out.lineCount, 2);
    ASSERT_EQ(out.glyphs.size(), 7u);  // the space is not a glyph
    // Line 1: "ab " + small "c" = 10 + 10 + 10 + 5 = 35 wide, centred in 100.
    EXPECT_FLOAT_EQ(out.glyphs[0].x, (100 - 35) / 2.0f);
    // The small "c" sits lower so that its baseline matches the big letters'.
    EXPECT_FLOAT_EQ(out.glyphs[2].pixelSize, 10);
    EXPECT_FLOAT_EQ(out.glyphs[2].y, 20 * 0.8f - 10 * 0.8f);
    // Line 2 starts one line height down and is 40 wide.
    EXPECT_FLOAT_EQ(out.glyphs[3].y, 25);
    EXPECT_FLOAT_EQ(out.glyphs[3].x, 30);
    EXPECT_FLOAT_EQ(out.size.y, 50);
}

}  // namespace
