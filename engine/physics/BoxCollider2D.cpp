/*
 * Scales a box's size and offset into the unturned shape that the physics sync places.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace dusk {

Collider2D::Shape BoxCollider2D::ShapeFor(Vector2 lossyScale) const {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = {offset.x * lossyScale.x, offset.y * lossyScale.y};
    // A mirrored scale flips the offset but not the size; a negative size counts as 0.
    s.halfExtents = {std::max(size.x, 0.0f) * std::fabs(lossyScale.x) * 0.5f,
                     std::max(size.y, 0.0f) * std::fabs(lossyScale.y) * 0.5f};
    return s;
}

void BoxCollider2D::Describe(nlohmann::json& out) const {
    Collider2D::Describe(out);
    out["size"] = {size.x, size.y};
}

}  // namespace dusk
