/*
 * The counterpart of Vector2 with a depth component, and convertible from and to it. Arithmetic,
 * Magnitude and Distance treat z like the other axes; only PlanarDistance leaves it out, by going
 * through XY.
 */
#pragma once
#include <cmath>

#include "engine/core/Vector2.h"

namespace dusk {

/// A position with depth. The map is the x-y plane; z only orders drawing.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float ax, float ay, float az = 0.0f) : x(ax), y(ay), z(az) {}
    // Lets a Vector2 be passed wherever a Vector3 is expected. The depth becomes 0, so a round
    // trip through XY loses the original z.
    constexpr Vector3(Vector2 v)
        : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like the engine's 2D use

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const {
        float m = Magnitude();
        // Below this length the direction would be mostly rounding error, so the result is zero
        // rather than a unit vector.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    /// Distance in the x-y plane: the game measures map distances without depth.
    static float PlanarDistance(Vector3 a, Vector3 b) { return Vector2::Distance(a.XY(), b.XY()); }
    // Counts depth: (0, 0, 0) and (3, 4, 12) are 13 apart here but 5 apart by PlanarDistance.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Depth uses up part of the step: from the origin towards (3, 0, 4) with maxDelta 1 the
        // result is (0.6, 0, 0.8).
        if (m <= maxDelta || m < 1e-6f) return target;
        return current + d / m * maxDelta;
    }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

}  // namespace dusk
