/*
 * Gives statuses printable names and lets a task reach its object's transform and its tree's
 * variables through the owner and tree pointers. Both pointers start null, so a task's constructor
 * must not use these accessors.
 */
#include "engine/behaviour/Task.h"

#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/GameObject.h"

namespace dusk {

const char* TaskStatusName(TaskStatus status) {
    switch (status) {
        case TaskStatus::Inactive:
            return "Inactive";
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Failure:
            return "Failure";
        case TaskStatus::Running:
            return "Running";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

Transform& Task::GetTransform() const {
    return _owner->transform;
}

Blackboard& Task::Variables() const {
    return _tree->Variables();
}

}  // namespace dusk
