#pragma once
// An axis-aligned box in its object's space: it turns with the object's
// rotation and stretches with its scale.
#include "engine/physics/Collider2D.h"

namespace dusk {

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Kind::Box, {}) {}
    explicit BoxCollider2D(Vector2 size, const Definition& definition = {})
        : Collider2D(Shape::Kind::Box, definition), size(size) {}

    /// Full width and height in the object's local units.
    Vector2 size{1.0f, 1.0f};

    Shape ShapeFor(Vector2 lossyScale) const override;
    void Describe(nlohmann::json& out) const override;
};

}  // namespace dusk
