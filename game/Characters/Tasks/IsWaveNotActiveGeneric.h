#pragma once
// Success while no wave runs.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"

namespace dusk::game {

class IsWaveNotActiveGeneric : public ConditionTask {
public:
    static void DescribeFields(TaskFieldList<IsWaveNotActiveGeneric>& f) { (void)f; }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
