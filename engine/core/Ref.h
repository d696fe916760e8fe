#pragma once
// Ref<T>: a non-owning reference to a game object or component that reads as
// none once the object is destroyed, so no dangling pointer is ever reached.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace dusk {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}           // NOLINT: reads naturally as `Ref<T> r = nullptr`
    Ref(T* object) : _ptr(object) {  // NOLINT: implicit from a live pointer
        if (object) _life = object->Life();
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    /// The object, or nullptr once it has been destroyed (or was never set).
    T* Get() const { return (_life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "Ref used after its object was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _life;
};

/// A dynamic_cast that keeps the Ref semantics.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace dusk
