#pragma once
// Claims the closest unclaimed bag and points the target at it.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindLootbag : public ActionTask {
public:
    SharedWorker worker;
    SharedTransform target;
    SharedVector3 targetPosition;
    static void DescribeFields(TaskFieldList<FindLootbag>& f) {
        f.Add("worker", &FindLootbag::worker)
            .Add("target", &FindLootbag::target)
            .Add("targetPosition", &FindLootbag::targetPosition);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
