#pragma once
// The task classes and shared-variable types a tree asset may name. A new
// registry already holds the built-in tasks (Wait, Log, SetBool, SetFloat,
// CompareFloat, IsBool) and variable types (Bool, Int, Float, String, Vector2,
// Vector3, Transform, GameObject); the game adds its own:
//   registry.Register<SeekTarget>("SeekTarget");
//   registry.RegisterVariableType<Ref<Farmer>>("Farmer");
// Composite and decorator names (Sequence, Selector, ...) are reserved.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/behaviour/TaskType.h"

namespace dusk {

/// A type a tree asset may declare a variable of.
struct VariableType {
    std::string name;
    std::type_index valueType = typeid(void);
    std::function<std::unique_ptr<SharedVariableBase>()> create;
};

class TaskRegistry {
public:
    TaskRegistry();

    /// Registers task class T under `name`; its fields come from
    /// `static void T::DescribeFields(TaskFieldList<T>&)` when T has one.
    /// A second registration of a name replaces the first (with a warning).
    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Task, T> && std::is_default_constructible_v<T>);
        auto type = std::make_shared<TaskType>();
        type->name = name;
        type->isCondition = std::is_base_of_v<ConditionTask, T>;
        type->create = [] { return std::make_unique<T>(); };
        if constexpr (requires(TaskFieldList<T> & f) { T::DescribeFields(f); }) {
            TaskFieldList<T> list(type->fields);
            T::DescribeFields(list);
        }
        Add(std::move(type));
    }

    /// Registers a type for variable declarations; the value type T is what
    /// task fields of SharedVariable<T> bind to.
    template <class T>
    void RegisterVariableType(std::string name) {
        VariableType v;
        v.name = std::move(name);
        v.valueType = typeid(T);
        v.create = [] { return std::make_unique<SharedVariable<T>>(); };
        AddVariableType(std::move(v));
    }

    /// The task class registered under `name`, or nullptr.
    std::shared_ptr<const TaskType> FindTask(std::string_view name) const;
    const VariableType* FindVariableType(std::string_view name) const;
    /// The declared type name of a value type, or "" when none is registered.
    std::string_view VariableTypeName(std::type_index valueType) const;
    /// Whether `name` is a composite or decorator of the runtime.
    static bool IsReservedName(std::string_view name);

private:
    void Add(std::shared_ptr<TaskType> type);
    void AddVariableType(VariableType type);
    void RegisterBuiltins();

    std::map<std::string, std::shared_ptr<const TaskType>, std::less<>> _tasks;
    std::map<std::string, VariableType, std::less<>> _variableTypes;
};

}  // namespace dusk
