#pragma once
// Success when the worker's building is a tower.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class IsBuildingTower : public ConditionTask {
public:
    SharedWorker worker;
    static void DescribeFields(TaskFieldList<IsBuildingTower>& f) {
        f.Add("worker", &IsBuildingTower::worker);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
