#pragma once
// Points the target at the worker's building; Success when it stands finished.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class HasBuildingAssigned : public ActionTask {
public:
    SharedWorker worker;
    SharedTransform target;
    static void DescribeFields(TaskFieldList<HasBuildingAssigned>& f) {
        f.Add("worker", &HasBuildingAssigned::worker).Add("target", &HasBuildingAssigned::target);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
