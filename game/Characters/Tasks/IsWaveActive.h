#pragma once
// Success while a wave runs.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"

namespace dusk::game {

class IsWaveActive : public ConditionTask {
public:
    static void DescribeFields(TaskFieldList<IsWaveActive>& f) { (void)f; }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
