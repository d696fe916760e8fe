/*
 * Places no shapes itself: it answers geometric questions about circles and turned boxes from the
 * centre, sizes and cos/sin already stored in them. Tests against a box first carry the point into
 * the box's own frame, where its sides line up with the axes. Circle tests compare squared
 * distances, so no square root is taken. Two boxes are handed to Box2D as temporary polygons.
 */
#include "engine/physics/PlacedShape.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace dusk {
namespace {

// The point in the box's own frame, measured from its centre.
Vector2 ToBox(const PlacedShape& box, Vector2 p) {
    Vector2 d = p - box.center;
    // This is the inverse rotation: with cos 0 and sin 1, an offset of (0, 2) becomes (2, 0).
    return {box.cos * d.x + box.sin * d.y, -box.sin * d.x + box.cos * d.y};
}

// Box2D puts a skin of b2_polygonRadius around a polygon; the core is shrunk by
// it so that the skin's outside lies on the box's true edges.
b2PolygonShape Polygon(const PlacedShape& box) {
    b2PolygonShape p;
    // The floor keeps the core's extents positive when a half extent is no larger than the skin.
    p.SetAsBox(std::max(box.halfExtents.x - b2_polygonRadius, 0.001f),
               std::max(box.halfExtents.y - b2_polygonRadius, 0.001f));
    return p;
}

b2Transform Pose(const PlacedShape& box) {
    b2Transform t;
    t.p.Set(box.center.x, box.center.y);
    t.q.s = box.sin;
    t.q.c = box.cos;
    return t;
}

}  // namespace

void PlacedShape::Bounds(Vector2& lower, Vector2& upper) const {
    Vector2 reach = kind == Kind::Circle
                        ? Vector2{radius, radius}
                        : Vector2{std::fabs(cos) * halfExtents.x + std::fabs(sin) * halfExtents.y,
                                  std::fabs(sin) * halfExtents.x + std::fabs(cos) * halfExtents.y};
    lower = center - reach;
    upper = center + reach;
}

bool PlacedShape::Contains(Vector2 point) const {
    if (kind == Kind::Circle) return (point - center).SqrMagnitude() <= radius * radius;
    Vector2 local = ToBox(*this, point);
    return std::fabs(local.x) <= halfExtents.x && std::fabs(local.y) <= halfExtents.y;
}

bool PlacedShape::OverlapsCircle(Vector2 circleCenter, float circleRadius) const {
    if (kind == Kind::Circle) {
        float r = radius + circleRadius;
        return (circleCenter - center).SqrMagnitude() <= r * r;
    }
    Vector2 local = ToBox(*this, circleCenter);
    // A centre inside the box clamps to itself, giving distance zero and an overlap even at radius
    // 0.
    Vector2 nearest{std::clamp(local.x, -halfExtents.x, halfExtents.x),
                    std::clamp(local.y, -halfExtents.y, halfExtents.y)};
    return (local - nearest).SqrMagnitude() <= circleRadius * circleRadius;
}

bool PlacedShape::Overlaps(const PlacedShape& other) const {
    if (kind == Kind::Circle) return other.OverlapsCircle(center, radius);
    if (other.kind == Kind::Circle) return OverlapsCircle(other.center, other.radius);
    // Both shapes are boxes here, since either circle case has already returned.
    b2PolygonShape a = Polygon(*this), b = Polygon(other);
    return b2TestOverlap(&a, 0, &b, 0, Pose(*this), Pose(other));
}

}  // namespace dusk
