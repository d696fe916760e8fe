#pragma once
// A collision shape placed in the world: a circle, or a box along its own
// turned axes. The overlap tests a PhysicsWorld runs between two shapes and
// against points and circles; box against box goes through Box2D.
#include <cstdint>

#include "engine/core/Vector2.h"

namespace dusk {

struct PlacedShape {
    enum class Kind : std::uint8_t { Circle, Box };

    Kind kind = Kind::Circle;
    Vector2 center{};       ///< world position of the shape's centre
    float radius = 0.0f;    ///< circle
    Vector2 halfExtents{};  ///< box, along its own axes
    float cos = 1.0f;       ///< the box's axes: x axis = (cos, sin)
    float sin = 0.0f;

    bool operator==(const PlacedShape&) const = default;

    /// The world-axis box around the shape.
    void Bounds(Vector2& lower, Vector2& upper) const;
    /// Points on the outline count as inside.
    bool Contains(Vector2 point) const;
    bool OverlapsCircle(Vector2 circleCenter, float circleRadius) const;
    bool Overlaps(const PlacedShape& other) const;
};

}  // namespace dusk
