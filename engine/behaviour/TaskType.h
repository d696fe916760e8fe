#pragma once
// What the registry knows about one task class: how to make it and which of its
// fields a tree asset may set ("params": constants) or bind ("bind": shared
// variables to blackboard names).
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/Task.h"

namespace dusk {

/// One settable field of a task class.
struct TaskField {
    std::string name;
    /// For a shared field, the value type a bound variable must hold.
    std::type_index valueType = typeid(void);
    /// The shared variable inside a task, for shared fields; empty otherwise.
    std::function<SharedVariableBase*(Task&)> shared;
    /// Sets the field from an asset constant; false when the JSON does not fit.
    std::function<bool(Task&, const nlohmann::json&)> read;
    /// What a constant must look like, for error messages.
    std::string expected;

    bool IsShared() const { return static_cast<bool>(shared); }
};

struct TaskType {
    std::string name;
    bool isCondition = false;
    std::function<std::unique_ptr<Task>()> create;
    std::vector<TaskField> fields;

    const TaskField* FindField(std::string_view fieldName) const {
        for (const TaskField& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

namespace detail {
template <class V>
std::string ConstantHint() {
    if constexpr (std::is_same_v<V, bool>)
        return "true or false";
    else if constexpr (std::is_same_v<V, int>)
        return "a whole number";
    else if constexpr (std::is_same_v<V, float>)
        return "a number";
    else if constexpr (std::is_same_v<V, std::string>)
        return "a text";
    else if constexpr (std::is_same_v<V, Vector2>)
        return "[x, y]";
    else if constexpr (std::is_same_v<V, Vector3>)
        return "[x, y] or [x, y, z]";
    else if constexpr (std::is_same_v<V, Color>)
        return "[r, g, b] or [r, g, b, a]";
    else if constexpr (ValueCodec<V>::kReadable)
        return "a value of its type";
    else
        return "no constant (bind it to a variable)";
}
}  // namespace detail

/// Filled by a task class's `static void DescribeFields(TaskFieldList<T>&)`:
///   f.Add("speed", &MyTask::speed).Add("minIdleTime", &MyTask::minIdleTime);
template <class T>
class TaskFieldList {
public:
    explicit TaskFieldList(std::vector<TaskField>& out) : _out(out) {}

    /// A SharedVariable field (bindable, or a constant) or a plain value field (constant).
    template <class V>
    TaskFieldList& Add(std::string name, V T::*member) {
        TaskField f;
        f.name = std::move(name);
        if constexpr (SharedVariableField<V>) {
            using Value = typename V::ValueTypeT;
            f.valueType = typeid(Value);
            f.shared = [member](Task& t) -> SharedVariableBase* {
                return &(static_cast<T&>(t).*member);
            };
            f.read = [member](Task& t, const nlohmann::json& j) {
                return (static_cast<T&>(t).*member).ReadJson(j);
            };
            f.expected = detail::ConstantHint<Value>();
        } else {
            static_assert(ValueCodec<V>::kReadable,
                          "a plain task field needs a ValueCodec; use a SharedVariable to bind it");
            f.valueType = typeid(V);
            f.read = [member](Task& t, const nlohmann::json& j) {
                return ValueCodec<V>::Read(j, static_cast<T&>(t).*member);
            };
            f.expected = detail::ConstantHint<V>();
        }
        _out.push_back(std::move(f));
        return *this;
    }

    /// An enumeration field spelled by name in the asset ("Less", "Greater", ...).
    template <class E>
    TaskFieldList& AddEnum(std::string name, E T::*member,
                           std::vector<std::pair<std::string, E>> names) {
        TaskField f;
        f.name = std::move(name);
        f.valueType = typeid(E);
        f.expected = "one of";
        for (size_t i = 0; i < names.size(); ++i) f.expected += (i ? ", " : " ") + names[i].first;
        f.read = [member, names = std::move(names)](Task& t, const nlohmann::json& j) {
            if (!j.is_string()) return false;
            for (const auto& [n, value] : names) {
                if (j.template get_ref<const std::string&>() == n) {
                    static_cast<T&>(t).*member = value;
                    return true;
                }
            }
            return false;
        };
        _out.push_back(std::move(f));
        return *this;
    }

private:
    std::vector<TaskField>& _out;
};

}  // namespace dusk
