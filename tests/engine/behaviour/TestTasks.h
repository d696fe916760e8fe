#pragma once
// Tasks whose calls are written to a trace, for tests of the runtime.
//   Script (action): "id", "results" — the n-th OnUpdate of the task's life
//       answers results[n] (S, F or R), the last letter repeating.
//   Probe (condition): "id", "variable" (bool) — Success while the variable is true.
// The trace reads "a+" (OnStart), "a=S" (OnUpdate and its answer), "a-" (OnEnd),
// "p?S" (a probe's answer).
#include <string>

#include "engine/behaviour/BehaviorTreeLibrary.h"
#include "engine/behaviour/TaskRegistry.h"

namespace dusk::test {

inline std::string gTrace;

inline void Trace(const std::string& entry) {
    if (!gTrace.empty()) gTrace += ' ';
    gTrace += entry;
}

inline char Letter(TaskStatus s) {
    return s == TaskStatus::Success ? 'S' : s == TaskStatus::Failure ? 'F' : 'R';
}

class ScriptTask : public ActionTask {
public:
    std::string id;
    std::string results = "S";
    static void DescribeFields(TaskFieldList<ScriptTask>& f) {
        f.Add("id", &ScriptTask::id).Add("results", &ScriptTask::results);
    }
    void OnStart() override { Trace(id + "+"); }
    TaskStatus OnUpdate() override {
        char c = results.empty() ? 'S' : results[std::min(_updates++, results.size() - 1)];
        TaskStatus r = c == 'S'   ? TaskStatus::Success
                       : c == 'F' ? TaskStatus::Failure
                                  : TaskStatus::Running;
        Trace(id + "=" + c);
        return r;
    }
    void OnEnd() override { Trace(id + "-"); }

private:
    size_t _updates = 0;
};

class ProbeTask : public ConditionTask {
public:
    std::string id;
    SharedBool variable;
    static void DescribeFields(TaskFieldList<ProbeTask>& f) {
        f.Add("id", &ProbeTask::id).Add("variable", &ProbeTask::variable);
    }
    TaskStatus OnUpdate() override {
        TaskStatus r = variable.Value() ? TaskStatus::Success : TaskStatus::Failure;
        Trace(id + "?" + Letter(r));
        return r;
    }
};

inline void RegisterTestTasks(TaskRegistry& registry) {
    registry.Register<ScriptTask>("Script");
    registry.Register<ProbeTask>("Probe");
}

/// Builders for tree documents in tests.
inline nlohmann::json Script(const char* id, const char* results) {
    return {{"type", "Script"}, {"params", {{"id", id}, {"results", results}}}};
}
inline nlohmann::json Probe(const char* id, const char* variable) {
    return {{"type", "Probe"}, {"params", {{"id", id}}}, {"bind", {{"variable", variable}}}};
}
inline nlohmann::json Node(const char* type, std::vector<nlohmann::json> children,
                           nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json n = std::move(extra);
    n["type"] = type;
    n["children"] = std::move(children);
    return n;
}
inline nlohmann::json Decorator(const char* type, nlohmann::json child,
                                nlohmann::json params = nullptr) {
    nlohmann::json n = {{"type", type}, {"child", std::move(child)}};
    if (!params.is_null()) n["params"] = std::move(params);
    return n;
}

}  // namespace dusk::test
