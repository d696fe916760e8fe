/*
 * Ties a collision shape to the physics world and answers questions from what that world last
 * stored in it. Enabling finds or creates the world and registers the shape, disabling unregisters
 * it, and _index is negative while it is out of the world's list. The world writes _placed and
 * _touching, so the queries here do not read the transform.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace dusk {

Collider2D::Collider2D(Shape::Kind kind, const Definition& definition)
    : _isStatic(definition.isStatic),
      _kind(kind),
      offset(definition.offset),
      isTrigger(definition.isTrigger) {}

Collider2D::~Collider2D() {
    // Unlike Unregister, Forget calls no listeners while the shape is being destroyed.
    if (_physics) _physics->Forget(*this);
}

const std::string& Collider2D::Tag() const {
    return GetGameObject().tag;
}

bool Collider2D::CompareTag(std::string_view tag) const {
    return GetGameObject().tag == tag;
}

int Collider2D::Layer() const {
    return GetGameObject().layer;
}

void Collider2D::SetStatic(bool isStatic) {
    if (isStatic == _isStatic) return;
    _isStatic = isStatic;
    // Outside the world the flag is just stored; Register reads it on enabling.
    if (_physics && _index >= 0) _physics->Refile(*this);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    // _placed keeps its last position after the shape leaves, hence the index test.
    return _index >= 0 && _placed.Contains(point);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    // Both sides list every pair: a range may hold hundreds, the zombie in it a few.
    if (other._touching.size() < _touching.size()) {
        const auto& list = other._touching;
        return std::find(list.begin(), list.end(), this) != list.end();
    }
    return std::find(_touching.begin(), _touching.end(), &other) != _touching.end();
}

void Collider2D::OnEnable() {
    _physics = &PhysicsWorld::Of(GetWorld());
    _physics->Register(*this);
}

void Collider2D::OnDisable() {
    if (_physics) _physics->Unregister(*this);
}

void Collider2D::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["offset"] = {offset.x, offset.y};
    out["isTrigger"] = isTrigger;
    out["isStatic"] = _isStatic;
    out["touching"] = _touching.size();
}

}  // namespace dusk
