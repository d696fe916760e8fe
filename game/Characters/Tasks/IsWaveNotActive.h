#pragma once
// Success while no wave runs and the worker's building is not unfinished;
// otherwise parks the barrow and fails.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class IsWaveNotActive : public ConditionTask {
public:
    SharedWorker worker;
    static void DescribeFields(TaskFieldList<IsWaveNotActive>& f) {
        f.Add("worker", &IsWaveNotActive::worker);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
