#pragma once
// A circle shape; its radius grows with the larger of the object's x and y scale.
#include "engine/physics/Collider2D.h"

namespace dusk {

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Shape::Kind::Circle, {}) {}
    explicit CircleCollider2D(float radius, const Definition& definition = {})
        : Collider2D(Shape::Kind::Circle, definition), radius(radius) {}

    /// In the object's local units.
    float radius = 0.5f;

    /// The radius in world units as of the object's current scale.
    float WorldRadius() const;

    Shape ShapeFor(Vector2 lossyScale) const override;
    void Describe(nlohmann::json& out) const override;
};

}  // namespace dusk
