#pragma once
// Shared variables: the typed values a tree's tasks read and write through its
// blackboard. A task field of type SharedVariable<T> holds its own value until
// the tree binds it to a blackboard variable of the same T; from then on it
// reads and writes that variable, so every task bound to one name sees one value.
//
// The game adds its own types by using SharedVariable<Ref<Farmer>> (or a class
// derived from it) in its tasks and registering the value type with
// TaskRegistry::RegisterVariableType<Ref<Farmer>>("Farmer").
#include <nlohmann/json_fwd.hpp>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/behaviour/ValueCodec.h"

namespace dusk {

class SharedVariableBase {
public:
    SharedVariableBase() = default;
    SharedVariableBase(const SharedVariableBase&) = delete;
    SharedVariableBase& operator=(const SharedVariableBase&) = delete;
    virtual ~SharedVariableBase() = default;

    /// typeid of the held value type T.
    virtual std::type_index ValueType() const = 0;
    /// Sets the value from an asset constant; false when T cannot be spelled so.
    virtual bool ReadJson(const nlohmann::json& value) = 0;
    /// The current value for dumps (references as the object's name).
    virtual void WriteJson(nlohmann::json& out) const = 0;
    /// Makes this variable read and write `source`; false (and unchanged) when
    /// the value types differ.
    virtual bool BindTo(SharedVariableBase& source) = 0;
    virtual bool IsBound() const = 0;
    /// Copies the value of `other`; false (and unchanged) when the value types differ.
    virtual bool CopyValueFrom(const SharedVariableBase& other) = 0;
};

template <class T>
class SharedVariable : public SharedVariableBase {
public:
    using ValueTypeT = T;

    SharedVariable() = default;
    SharedVariable(T value)
        : _value(std::move(value)) {}  // NOLINT: converts like the value it holds

    const T& Value() const { return _source->_value; }
    void SetValue(T value) { _source->_value = std::move(value); }
    SharedVariable& operator=(T value) {
        SetValue(std::move(value));
        return *this;
    }
    operator const T&() const { return Value(); }  // NOLINT: reads like the value
    /// Member access on pointer-like values (Ref, TransformRef) or on the value itself.
    decltype(auto) operator->() const {
        if constexpr (requires(const T& t) { t.operator->(); }) {
            return Value().operator->();
        } else {
            return &Value();
        }
    }
    explicit operator bool() const requires requires(const T& t) { static_cast<bool>(t); }
    { return static_cast<bool>(Value()); }

    std::type_index ValueType() const override { return typeid(T); }
    bool ReadJson(const nlohmann::json& value) override {
        if constexpr (ValueCodec<T>::kReadable) {
            T v{};
            if (!ValueCodec<T>::Read(value, v)) return false;
            SetValue(std::move(v));
            return true;
        } else {
            return false;
        }
    }
    void WriteJson(nlohmann::json& out) const override { ValueCodec<T>::Write(Value(), out); }
    bool BindTo(SharedVariableBase& source) override {
        if (source.ValueType() != ValueType()) return false;
        auto& typed = static_cast<SharedVariable<T>&>(source);
        _source = typed._source;
        return true;
    }
    bool IsBound() const override { return _source != this; }
    bool CopyValueFrom(const SharedVariableBase& other) override {
        if (other.ValueType() != ValueType()) return false;
        SetValue(static_cast<const SharedVariable<T>&>(other).Value());
        return true;
    }

private:
    T _value{};
    SharedVariable* _source = this;
};

/// Whether T is a SharedVariable<U> or derives from one.
template <class T>
concept SharedVariableField = std::is_base_of_v<SharedVariableBase, T>;

using SharedBool = SharedVariable<bool>;
using SharedInt = SharedVariable<int>;
using SharedFloat = SharedVariable<float>;
using SharedString = SharedVariable<std::string>;
using SharedVector2 = SharedVariable<Vector2>;
using SharedVector3 = SharedVariable<Vector3>;
using SharedTransform = SharedVariable<TransformRef>;
using SharedGameObject = SharedVariable<Ref<GameObject>>;

}  // namespace dusk
