#pragma once
// Success while the town has a hut whose object is shown.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"

namespace dusk::game {

class HutExists : public ConditionTask {
public:
    static void DescribeFields(TaskFieldList<HutExists>& f) { (void)f; }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
