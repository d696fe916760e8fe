/*
 * Checks overlap, point containment and bounds of placed circles and boxes against results worked
 * out by hand. Two helpers build the shapes, and table rows put pairs just either side of
 * touching, so an outline slightly too wide or too narrow fails a row. A turned thin bar then
 * tests containment and the axis-aligned bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/physics/PlacedShape.h"

using namespace dusk;

namespace {

PlacedShape Circle(Vector2 c, float r) {
    PlacedShape s;
    s.kind = PlacedShape::Kind::Circle;
    s.center = c;
    s.radius = r;
    return s;
}

// The shape stores the cosine and sine of its turn, not the angle, so degrees become radians here.
PlacedShape Box(Vector2 c, Vector2 half, float degrees = 0.0f) {
    PlacedShape s;
    s.kind = PlacedShape::Kind::Box;
    s.center = c;
    s.halfExtents = half;
    s.cos = std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
    s.sin = std::sin(degrees * std::numbers::pi_v<float> / 180.0f);
    return s;
}

TEST(PlacedShape, OverlapsAtTheTrueOutline) {
    struct Case {
        const char* name;
        PlacedShape a, b;
        bool overlap;
    };
    // The circle at (1.3, 1.3) is 0.3 * sqrt(2) = 0.424 from the corner (1, 1), beyond its radius
    // of 0.4. A diamond of half side 0.5 reaches 0.707 sideways: its tip lies at 0.493 from centre
    // 1.2 and at 0.543 from 1.25, either side of the edge at 0.5.
    const Case cases[] = {
        {"circles apart", Circle({0, 0}, 1), Circle({2.01f, 0}, 1), false},
        {"circles just in", Circle({0, 0}, 1), Circle({1.99f, 0}, 1), true},
        {"circle beside a box", Box({0, 0}, {1, 0.5f}), Circle({1.3f, 0}, 0.29f), false},
        {"circle on a box edge", Box({0, 0}, {1, 0.5f}), Circle({1.3f, 0}, 0.31f), true},
        {"circle off a box corner", Box({0, 0}, {1, 1}), Circle({1.3f, 1.3f}, 0.4f), false},
        {"circle by a turned box", Box({0, 0}, {1, 0.1f}, 90), Circle({0, 1.15f}, 0.2f), true},
        {"circle by a turned box, side", Box({0, 0}, {1, 0.1f}, 90), Circle({0.35f, 0}, 0.2f),
         false},
        // Box against box goes through Box2D, whose polygon skin must not widen the box.
        {"boxes 1 cm apart", Box({0, 0}, {0.5f, 0.5f}), Box({1.01f, 0}, {0.5f, 0.5f}), false},
        {"boxes 1 cm into each other", Box({0, 0}, {0.5f, 0.5f}), Box({0.99f, 0}, {0.5f, 0.5f}),
         true},
        {"diamond corner into a box", Box({0, 0}, {0.5f, 0.5f}), Box({1.2f, 0}, {0.5f, 0.5f}, 45),
         true},
        {"diamond corner short of a box", Box({0, 0}, {0.5f, 0.5f}),
         Box({1.25f, 0}, {0.5f, 0.5f}, 45), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.name;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.name << " (swapped)";
    }
}

TEST(PlacedShape, ContainsAndBoundsFollowTheTurn) {
    PlacedShape bar = Box({2, 3}, {1, 0.1f}, 30);
    Vector2 along{std::cos(std::numbers::pi_v<float> / 6), std::sin(std::numbers::pi_v<float> / 6)};
    EXPECT_TRUE(bar.Contains(Vector2{2, 3} + along * 0.99f));
    EXPECT_FALSE(bar.Contains(Vector2{2, 3} + along * 1.01f));
    // Within the bar's length, but 0.9 * sin 30 = 0.45 off its axis, where the half thickness is
    // 0.1.
    EXPECT_FALSE(bar.Contains({2.9f, 3}));
    Vector2 lo, hi;
    bar.Bounds(lo, hi);
    // Each side of the box adds its share: 1 * cos 30 + 0.1 * sin 30 = 0.916 across, and 0.5 +
    // 0.087 = 0.587 upwards.
    EXPECT_NEAR(hi.x - 2, std::cos(std::numbers::pi_v<float> / 6) + 0.1f * 0.5f, 1e-5f);
    EXPECT_NEAR(hi.y - 3, 0.5f + 0.1f * std::cos(std::numbers::pi_v<float> / 6), 1e-5f);
}

}  // namespace
