#pragma once
// Position, rotation about the depth axis and scale of a game object, local to
// its parent. World values are derived through the parent chain on demand.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace dusk {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }
    /// The parent's transform, or nullptr for a root object.
    Transform* Parent() const;

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { _localPosition = p; }
    /// Degrees, counter-clockwise about the depth axis, relative to the parent.
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) { _localRotation = degrees; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { _localScale = s; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    /// World rotation in degrees.
    float Rotation() const;
    void SetRotation(float degrees);
    /// Product of the scales up the chain (exact without rotated non-uniform parents).
    Vector3 LossyScale() const;

    /// A local point of this object in world space.
    Vector3 TransformPoint(Vector3 local) const;
    /// A world point in this object's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;

    void Translate(Vector3 delta) { SetPosition(Position() + delta); }

private:
    GameObject* _owner;
    Vector3 _localPosition{};
    float _localRotation = 0.0f;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace dusk
