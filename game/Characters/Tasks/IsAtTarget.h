#pragma once
// Success while the shared flag says the character is at its target.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"

namespace dusk::game {

class IsAtTarget : public ConditionTask {
public:
    SharedBool isAtTarget;
    static void DescribeFields(TaskFieldList<IsAtTarget>& f) {
        f.Add("isAtTarget", &IsAtTarget::isAtTarget);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
