/*
 * Scales a circle into the unturned shape that physics places; WorldRadius uses the same sum, so
 * the two agree.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

namespace dusk {

float CircleCollider2D::WorldRadius() const {
    Vector3 s = GetTransform().LossyScale();
    return ShapeFor({s.x, s.y}).radius;
}

Collider2D::Shape CircleCollider2D::ShapeFor(Vector2 lossyScale) const {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.center = {offset.x * lossyScale.x, offset.y * lossyScale.y};
    // A stretched circle stays round: radius 0.5 at scale (2, -3) gives 1.5.
    s.radius = std::max(radius, 0.0f) * std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.y));
    return s;
}

void CircleCollider2D::Describe(nlohmann::json& out) const {
    Collider2D::Describe(out);
    out["radius"] = radius;
}

}  // namespace dusk
