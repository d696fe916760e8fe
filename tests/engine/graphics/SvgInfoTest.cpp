/*
 * Feeds SVG snippets to SvgInfo::ParseSize and compares the size it reads, or the lack of one.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/graphics/SvgInfo.h"

using namespace dusk;

namespace {

TEST(SvgInfo, ReadsTheRootSize) {
    struct Case {
        const char* svg;
        std::optional<Vector2> size;
    };
    // A missing side follows the viewBox's proportions: width 600 over 300 by 150 gives height
    // 300. Percentages fall back to the viewBox, stroke-width must not pass for width, and a
    // negative width yields no size.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)", Vector2{64, 32}},
        {R"(<?xml version="1.0"?><svg width='10px' height='20px'></svg>)", Vector2{10, 20}},
        {R"(<svg viewBox="0 0 300 150"></svg>)", Vector2{300, 150}},
        {R"(<svg viewBox="0,0,300,150" width="600"></svg>)", Vector2{600, 300}},
        {R"(<svg width="100%" height="100%" viewBox="0 0 8 4"></svg>)", Vector2{8, 4}},
        {R"(<svg stroke-width="3" width="5" height="6">)", Vector2{5, 6}},
        {R"(<svg></svg>)", std::nullopt},
        {R"(<html>not a picture</html>)", std::nullopt},
        {R"(<svg width="-4" height="4">)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        EXPECT_EQ(SvgInfo::ParseSize(c.svg), c.size);
    }
}

}  // namespace
