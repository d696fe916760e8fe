/*
 * Copies one shared float into another within a single update. The source is read when the task
 * runs, and no range is enforced.
 */
#pragma once
#include "engine/behaviour/TaskType.h"

namespace dusk {

/// "SetFloat": variable = value; Success.
class SetFloatTask : public ActionTask {
public:
    SharedFloat variable;
    SharedFloat value;

    static void DescribeFields(TaskFieldList<SetFloatTask>& f) {
        f.Add("variable", &SetFloatTask::variable).Add("value", &SetFloatTask::value);
    }

    TaskStatus OnUpdate() override {
        variable = value.Value();
        return TaskStatus::Success;
    }
};

}  // namespace dusk
