/*
 * Converts between an object's local space and the world by walking up the parent chain at each
 * call. Nothing is cached, so a changed parent shows at once in its descendants, at a cost that
 * grows with depth. The setters store local values only, worked out from the parent's present
 * state.
 */
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

namespace dusk {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Vector3 Rotate(Vector3 p, float degrees) {
    if (degrees == 0.0f) return p;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

float SafeInverse(float v) {
    // An axis scaled to zero has no inverse; 0 collapses it instead of spreading infinities.
    return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f;
}

}  // namespace

Transform* Transform::Parent() const {
    GameObject* p = _owner->Parent();
    return p ? &p->transform : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 scaled{local.x * _localScale.x, local.y * _localScale.y, local.z * _localScale.z};
    // Scale, then rotate, then move: with scale 2, rotation 90 and position (5, 0), the point (1,
    // 0) becomes (2, 0), (0, 2) and finally (5, 2).
    Vector3 inParent = Rotate(scaled, _localRotation) + _localPosition;
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* parent = Parent();
    Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes the steps of TransformPoint in reverse order, after the parents have undone theirs.
    Vector3 unrotated = Rotate(inParent - _localPosition, -_localRotation);
    return {unrotated.x * SafeInverse(_localScale.x), unrotated.y * SafeInverse(_localScale.y),
            unrotated.z * SafeInverse(_localScale.z)};
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const {
    // Angles add up without wrapping: 270 in the parent and 180 here give 450.
    const Transform* parent = Parent();
    return parent ? parent->Rotation() + _localRotation : _localRotation;
}

void Transform::SetRotation(float degrees) {
    const Transform* parent = Parent();
    _localRotation = parent ? degrees - parent->Rotation() : degrees;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) return _localScale;
    Vector3 p = parent->LossyScale();
    return {p.x * _localScale.x, p.y * _localScale.y, p.z * _localScale.z};
}

}  // namespace dusk
