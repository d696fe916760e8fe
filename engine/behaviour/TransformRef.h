#pragma once
// A reference to an object's transform that reads as none once the object is
// gone. A Transform is part of its GameObject, so this is a Ref to the object
// with transform access; shared "Transform" variables hold one.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace dusk {

class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}                                             // NOLINT
    TransformRef(Transform* t) : _object(t ? &t->GetGameObject() : nullptr) {}  // NOLINT
    TransformRef(Transform& t) : _object(&t.GetGameObject()) {}                 // NOLINT
    TransformRef(GameObject* o) : _object(o) {}                                 // NOLINT
    TransformRef(GameObject& o) : _object(&o) {}                                // NOLINT
    TransformRef(const Ref<GameObject>& o) : _object(o) {}                      // NOLINT

    /// The transform, or nullptr once its object has been destroyed (or was never set).
    Transform* Get() const {
        GameObject* o = _object.Get();
        return o ? &o->transform : nullptr;
    }
    GameObject* GetGameObject() const { return _object.Get(); }
    Transform* operator->() const { return &_object->transform; }
    Transform& operator*() const { return _object->transform; }
    explicit operator bool() const { return static_cast<bool>(_object); }
    void Reset() { _object.Reset(); }

    friend bool operator==(const TransformRef& a, const TransformRef& b) {
        return a.GetGameObject() == b.GetGameObject();
    }
    friend bool operator==(const TransformRef& a, std::nullptr_t) { return !a; }

private:
    Ref<GameObject> _object;
};

}  // namespace dusk
