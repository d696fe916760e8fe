#pragma once
#include "engine/behaviour/TaskType.h"

namespace dusk {

/// "IsBool": Success when variable equals value (default true), else Failure.
class IsBoolTask : public ConditionTask {
public:
    SharedBool variable;
    bool value = true;

    static void DescribeFields(TaskFieldList<IsBoolTask>& f) {
        f.Add("variable", &IsBoolTask::variable).Add("value", &IsBoolTask::value);
    }

    TaskStatus OnUpdate() override {
        return variable.Value() == value ? TaskStatus::Success : TaskStatus::Failure;
    }
};

}  // namespace dusk
