#pragma once
// How tree assets spell values: ValueCodec<T>::Read turns a JSON value into a T
// (false when the JSON does not fit), Write turns a T into JSON for dumps. The
// game specialises it for its own value types if trees should give them
// constants; references (Ref, TransformRef) can only be bound, never spelled.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "engine/behaviour/TransformRef.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace dusk {

template <class T>
struct ValueCodec {
    static constexpr bool kReadable = false;
    static bool Read(const nlohmann::json&, T&) { return false; }
    static void Write(const T&, nlohmann::json& out) { out = "<value>"; }
};

template <>
struct ValueCodec<bool> {
    static constexpr bool kReadable = true;
    static bool Read(const nlohmann::json& j, bool& out) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
    static void Write(bool v, nlohmann::json& out) { out = v; }
};

template <>
struct ValueCodec<int> {
    static constexpr bool kReadable = true;
    static bool Read(const nlohmann::json& j, int& out) {
        if (!j.is_number_integer()) return false;
        out = j.get<int>();
        return true;
    }
    static void Write(int v, nlohmann::json& out) { out = v; }
};

template <>
struct ValueCodec<float> {
    static constexpr bool kReadable = true;
    static bool Read(const nlohmann::json& j, float& out) {
        if (!j.is_number()) return false;
        out = j.get<float>();
        return true;
    }
    static void Write(float v, nlohmann::json& out) { out = v; }
};

template <>
struct ValueCodec<std::string> {
    static constexpr bool kReadable = true;
    static bool Read(const nlohmann::json& j, std::string& out) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    static void Write(const std::string& v, nlohmann::json& out) { out = v; }
};

namespace detail {
/// Reads [a, b, ...] of at least `min` and at most `max` numbers into `out`.
inline bool ReadNumbers(const nlohmann::json& j, float* out, size_t min, size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}
}  // namespace detail

template <>
struct ValueCodec<Vector2> {
    static constexpr bool kReadable = true;
    static bool Read(const nlohmann::json& j, Vector2& out) {
        float v[2] = {0, 0};
        if (!detail::ReadNumbers(j, v, 2, 2)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static void Write(Vector2 v, nlohmann::json& out) { out = {v.x, v.y}; }
};

template <>
struct ValueCodec<Vector3> {
    static constexpr bool kReadable = true;
    /// [x, y] or [x, y, z].
    static bool Read(const nlohmann::json& j, Vector3& out) {
        float v[3] = {0, 0, 0};
        if (!detail::ReadNumbers(j, v, 2, 3)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static void Write(Vector3 v, nlohmann::json& out) { out = {v.x, v.y, v.z}; }
};

template <>
struct ValueCodec<Color> {
    static constexpr bool kReadable = true;
    /// [r, g, b] or [r, g, b, a], components in [0, 1].
    static bool Read(const nlohmann::json& j, Color& out) {
        float v[4] = {1, 1, 1, 1};
        if (!detail::ReadNumbers(j, v, 3, 4)) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    static void Write(Color c, nlohmann::json& out) { out = {c.r, c.g, c.b, c.a}; }
};

template <>
struct ValueCodec<TransformRef> {
    static constexpr bool kReadable = false;
    static bool Read(const nlohmann::json&, TransformRef&) { return false; }
    static void Write(const TransformRef& v, nlohmann::json& out) {
        if (GameObject* o = v.GetGameObject())
            out = o->Name();
        else
            out = nullptr;
    }
};

/// References to objects and components are dumped as the object's name.
template <class U>
struct ValueCodec<Ref<U>> {
    static constexpr bool kReadable = false;
    static bool Read(const nlohmann::json&, Ref<U>&) { return false; }
    static void Write(const Ref<U>& v, nlohmann::json& out) {
        U* p = v.Get();
        if (!p) {
            out = nullptr;
        } else if constexpr (std::is_base_of_v<GameObject, U>) {
            out = p->Name();
        } else if constexpr (std::is_base_of_v<Component, U>) {
            out = p->GetGameObject().Name();
        } else {
            out = "<object>";
        }
    }
};

}  // namespace dusk
