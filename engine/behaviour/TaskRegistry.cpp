/*
 * Keeps the task classes and variable types that tree files may name, each looked up by its
 * registered name. Construction registers the built-in ones, and registering a name again replaces
 * the earlier entry with a warning. Task names that denote composite nodes are refused.
 */
#include "engine/behaviour/TaskRegistry.h"

#include "engine/behaviour/BehaviorTreeAsset.h"
#include "engine/behaviour/tasks/CompareFloatTask.h"
#include "engine/behaviour/tasks/IsBoolTask.h"
#include "engine/behaviour/tasks/LogTask.h"
#include "engine/behaviour/tasks/SetBoolTask.h"
#include "engine/behaviour/tasks/SetFloatTask.h"
#include "engine/behaviour/tasks/WaitTask.h"
#include "engine/core/Log.h"

namespace dusk {

TaskRegistry::TaskRegistry() {
    RegisterBuiltins();
}

void TaskRegistry::RegisterBuiltins() {
    RegisterVariableType<bool>("Bool");
    RegisterVariableType<int>("Int");
    RegisterVariableType<float>("Float");
    RegisterVariableType<std::string>("String");
    RegisterVariableType<Vector2>("Vector2");
    RegisterVariableType<Vector3>("Vector3");
    RegisterVariableType<TransformRef>("Transform");
    RegisterVariableType<Ref<GameObject>>("GameObject");

    Register<WaitTask>("Wait");
    Register<LogTask>("Log");
    Register<SetBoolTask>("SetBool");
    Register<SetFloatTask>("SetFloat");
    Register<CompareFloatTask>("CompareFloat");
    Register<IsBoolTask>("IsBool");
}

bool TaskRegistry::IsReservedName(std::string_view name) {
    // NodeKindFromName answers Task for a name it does not know, so any other kind means the name
    // is taken: "Sequence" is reserved, "Wait" is not.
    return NodeKindFromName(name) != NodeKind::Task;
}

void TaskRegistry::Add(std::shared_ptr<TaskType> type) {
    if (IsReservedName(type->name)) {
        Log::Error("Behaviour", "cannot register task '{}': the name is a built-in composite",
                   type->name);
        return;
    }
    auto it = _tasks.find(type->name);
    if (it != _tasks.end()) {
        Log::Warning("Behaviour", "task '{}' registered again; the new class replaces the old",
                     type->name);
        // Only later lookups get the new class. Leaves of trees already parsed share ownership of
        // the old TaskType and keep using it.
        it->second = std::move(type);
        return;
    }
    // The key is a copy, because the stored type keeps its own name for messages.
    std::string name = type->name;
    _tasks.emplace(std::move(name), std::move(type));
}

void TaskRegistry::AddVariableType(VariableType type) {
    // Copied before the type is moved into the map below, since the name serves both as the key
    // and in the warning.
    std::string name = type.name;
    if (_variableTypes.contains(name))
        Log::Warning("Behaviour", "variable type '{}' registered again; the new one replaces it",
                     name);
    _variableTypes.insert_or_assign(std::move(name), std::move(type));
}

std::shared_ptr<const TaskType> TaskRegistry::FindTask(std::string_view name) const {
    auto it = _tasks.find(name);
    return it == _tasks.end() ? nullptr : it->second;
}

// The result points into the map, so it must not outlive the registry; FindTask instead hands out
// shared ownership.
const VariableType* TaskRegistry::FindVariableType(std::string_view name) const {
    auto it = _variableTypes.find(name);
    return it == _variableTypes.end() ? nullptr : &it->second;
}

// Searches by value type, the reverse of the map's key, so it walks the entries. If two names
// share one value type, the first in map order is returned; an unregistered type gives an empty
// view. The view refers to the map's own key.
std::string_view TaskRegistry::VariableTypeName(std::type_index valueType) const {
    for (const auto& [name, type] : _variableTypes)
        if (type.valueType == valueType) return name;
    return {};
}

}  // namespace dusk
