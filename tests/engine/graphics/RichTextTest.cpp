/*
 * Checks the rich text parser, its colour and counting helpers, and the UTF-8 conversion beneath
 * them. Parsing turns tagged text into spans that each carry a style, and a helper writes those
 * spans out as one short string, so a table of inputs can be compared with readable results. The
 * other tests call the helpers directly, including the time-based ones that decide whether a label
 * still moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/text/RichText.h"
#include "engine/graphics/text/Utf8.h"

using namespace dusk;

namespace {

const Color kBase = Color::White();
const Color kRed = Color::FromRgba8(255, 0, 0);

// A compact picture of the spans: text, and a marker per style that differs from base.
std::string Describe(const std::vector<RichSpan>& spans) {
    std::string out;
    for (const RichSpan& s : spans) {
        out += "[";
        out += Utf8::Encode(s.text);
        // Compared with the white base colour, so a span coloured white by a tag shows no marker.
        if (!(s.style.color == kBase)) {
            char hex[16];
            // Adding 0.5 rounds to the nearest byte instead of cutting off. Alpha is left out,
            // which is why #00FF0080 is expected as #00FF00.
            std::snprintf(hex, sizeof hex, " #%02X%02X%02X",
                          static_cast<int>(s.style.color.r * 255 + 0.5f),
                          static_cast<int>(s.style.color.g * 255 + 0.5f),
                          static_cast<int>(s.style.color.b * 255 + 0.5f));
            out += hex;
        }
        if (s.style.sizeScale != 1.0f)
            out += " x" + std::to_string(static_cast<int>(s.style.sizeScale * 100)) + "%";
        if (s.style.bold) out += " b";
        if (s.style.wave) out += " wave";
        // A negative number marks text outside a counting run; the runs themselves are numbered
        // from 0 in reading order.
        if (s.style.incr >= 0) out += " incr" + std::to_string(s.style.incr);
        out += "]";
    }
    return out;
}

TEST(RichText, ParsesTheTagsLabelsUse) {
    struct Case {
        const char* text;
        const char* spans;
    };
    // Absolute sizes are measured against the label size of 40 passed below, so <size=20> gives 50
    // %. Closing tags end their own style even when not nested properly. If an opening tag is
    // rejected, its closing tag stays visible as well.
    const Case cases[] = {
        {"plain", "[plain]"},
        {"<color=\"red\">{0}/{1}</color>", "[{0}/{1} #FF0000]"},
        {"a<color=red>b</color>c", "[a][b #FF0000][c]"},
        {"<color=#00FF0080>g</color>", "[g #00FF00]"},
        {"<#0000ff>blue</color>", "[blue #0000FF]"},
        {"<size=75%>small</size> big", "[small x75%][ big]"},
        {"<size=20>half</size>", "[half x50%]"},
        {"<b><color=red>x</b>y</color>", "[x #FF0000 b][y #FF0000]"},
        {"<wave>hi</wave>", "[hi wave]"},
        {"<incr>12</incr> and <incr>7</incr>", "[12 incr0][ and ][7 incr1]"},
        {"line<br>break", "[line\nbreak]"},
        // Unknown or broken tags stay visible; a lone "<" is text.
        {"<blink>x</blink>", "[<blink>x</blink>]"},
        {"<color=nope>x</color>", "[<color=nope>x</color>]"},
        {"a < b > c", "[a < b > c]"},
        {"x</color>", "[x</color>]"},
        {"<COLOR=RED>up</COLOR>", "[up #FF0000]"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Describe(RichText::Parse(c.text, kBase, 40.0f)), c.spans);
    }
}

TEST(RichText, PlainModeKeepsTagsAndUsesTheBaseColour) {
    // The last argument turns tag parsing off, so the markup comes back as ordinary text in one
    // span.
    auto spans = RichText::Parse("<b>x</b>", kRed, 40.0f, false);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(Utf8::Encode(spans[0].text), "<b>x</b>");
    EXPECT_EQ(spans[0].style.color, kRed);
}

TEST(RichText, ParsesColours) {
    // Short colours double each digit: f80 becomes ff, 88 and 00, which is 255, 136 and 0.
    EXPECT_EQ(RichText::ParseColor("#f80"), Color::FromRgba8(255, 136, 0));
    EXPECT_EQ(RichText::ParseColor("'yellow'"), Color::FromRgba8(255, 255, 0));
    // Five digits match no accepted length, and G in the next check is no hex digit; both give no
    // colour instead of a guess.
    EXPECT_EQ(RichText::ParseColor("#12345"), std::nullopt);
    EXPECT_EQ(RichText::ParseColor("#GG0000"), std::nullopt);
}

TEST(RichText, StripTagsLeavesTheText) {
    EXPECT_EQ(RichText::StripTags("<color=\"red\">5</color>/<size=50%>9</size>"), "5/9");
}

TEST(RichText, IncrCountsUpTheNumberKeepingItsForm) {
    struct Case {
        const char* text;
        float progress;
        const char* shown;
    };
    // Sign, suffix, thousands separators and decimal places survive the scaling. Wave 10 at a
    // quarter is 2.5, shown as 2 because the number was written without decimals.
    const Case cases[] = {
        {"1500", 0.0f, "0"},          {"1500", 0.5f, "750"},
        {"1500", 1.0f, "1500"},       {"+250 K", 0.5f, "+125 K"},
        {"12,500", 0.5f, "6,250"},    {"2.50", 0.5f, "1.25"},
        {"Wave 10", 0.25f, "Wave 2"}, {"no number", 0.5f, "no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.progress);
        EXPECT_EQ(Utf8::Encode(RichText::CountUp(Utf8::Decode(c.text), c.progress)), c.shown);
    }
}

TEST(RichText, AnimatedWhileWavingOrCounting) {
    auto wave = RichText::Parse("<wave>a</wave>", kBase, 40);
    auto incr = RichText::Parse("<incr>9</incr>", kBase, 40);
    auto plain = RichText::Parse("<b>9</b>", kBase, 40);
    // A wave has no end, so it is still animated at a late time, while a count stops at its
    // duration.
    EXPECT_TRUE(RichText::IsAnimated(wave, 100.0f));
    EXPECT_TRUE(RichText::IsAnimated(incr, 0.5f));
    EXPECT_FALSE(RichText::IsAnimated(incr, RichText::kIncrDuration))
        << "a finished count is static";
    EXPECT_FALSE(RichText::IsAnimated(plain, 0.0f));
    // Rewrites the counting spans in place; once the count is over the text is the full number
    // again.
    RichText::ApplyIncr(incr, 10.0f);
    EXPECT_EQ(Utf8::Encode(incr[0].text), "9");
}

TEST(Utf8, RoundTripsAndReplacesBrokenBytes) {
    std::string text = "Zombies: Зомби 僵尸 좀비 ゾンビ";
    EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape.
    EXPECT_EQ(Utf8::Decode("a\xff"
                           "b"),
              U"a\uFFFDb");
    // The two bytes left of a three-byte character are replaced one by one, giving two marks.
    EXPECT_EQ(Utf8::Decode("\xe4\xbd"), U"\uFFFD\uFFFD") << "a cut-off sequence";
}

}  // namespace
