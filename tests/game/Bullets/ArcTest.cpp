/*
 * Checks the curved flight path against the textbook parabola, at its ends, with no horizontal
 * distance, and for its duration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/Bullets/Arc.h"

using namespace dusk;
using namespace dusk::game;

namespace {

// The parabola as it is usually written, with its division by the horizontal distance.
float DividedY(Vector2 s, Vector2 e, float h, float t) {
    const float d = e.x - s.x;
    const float x = s.x + d * t;
    const float u = (x - s.x) / d;
    // At t = 0.5 the product is −d²/4, which the divisor turns into exactly h.
    return s.y + u * (e.y - s.y) + (x - e.x) * (x - s.x) * h / (d * d * -0.25f);
}

TEST(Arc, MatchesTheDividedParabolaAndEndsOnTheTarget) {
    const Vector2 s{-1.0f, 0.5f}, e{3.0f, -2.0f};
    // Steps of 0.125 are exact in binary, so the loop really reaches t = 1.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        const Vector2 p = Arc::PointAt(s, e, 1.0f, t);
        EXPECT_NEAR(p.x, s.x + (e.x - s.x) * t, 1e-5f) << t;
        EXPECT_NEAR(p.y, DividedY(s, e, 1.0f, t), 1e-4f) << t;
    }
    // Mid-flight it stands `height` above the straight line.
    EXPECT_NEAR(Arc::PointAt(s, e, 1.0f, 0.5f).y, (s.y + e.y) / 2 + 1.0f, 1e-5f);
    EXPECT_EQ(Arc::PointAt(s, e, 1.0f, 1.0f), e);
    EXPECT_EQ(Arc::PointAt(s, e, 1.0f, 7.0f), e);
    EXPECT_EQ(Arc::PointAt(s, e, 1.0f, -1.0f), s);
}

TEST(Arc, StraightAboveOrBelowStillFliesAndLands) {
    for (float dx : {0.0f, 1e-30f, -1e-38f}) {
        const Vector2 s{2.0f, 0.0f}, e{2.0f + dx, -3.0f};
        const Vector2 mid = Arc::PointAt(s, e, 1.0f, 0.5f);
        // With no horizontal distance the divided form would compute 0/0.
        EXPECT_TRUE(std::isfinite(mid.x) && std::isfinite(mid.y)) << dx;
        EXPECT_NEAR(mid.y, -1.5f + 1.0f, 1e-5f) << dx;
        EXPECT_EQ(Arc::PointAt(s, e, 1.0f, 1.0f), e) << dx;
    }
}

TEST(Arc, FlightTimeGrowsWithDistanceOnly) {
    // Both values fit 1 s plus 0.2 s per unit: 10 units take 3 s.
    EXPECT_FLOAT_EQ(Arc::FlightTime({0, 0}, {6, 8}), 3.0f);
    EXPECT_FLOAT_EQ(Arc::FlightTime({1, 1}, {1, 1}), 1.0f);
}

}  // namespace
