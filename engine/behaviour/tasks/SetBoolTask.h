/*
 * Copies one shared bool into another within a single update. The source is read when the task
 * runs, not when the tree is loaded.
 */
#pragma once
#include "engine/behaviour/TaskType.h"

namespace dusk {

/// "SetBool": variable = value; Success.
class SetBoolTask : public ActionTask {
public:
    SharedBool variable;
    SharedBool value;

    static void DescribeFields(TaskFieldList<SetBoolTask>& f) {
        f.Add("variable", &SetBoolTask::variable).Add("value", &SetBoolTask::value);
    }

    TaskStatus OnUpdate() override {
        variable = value.Value();
        return TaskStatus::Success;
    }
};

}  // namespace dusk
