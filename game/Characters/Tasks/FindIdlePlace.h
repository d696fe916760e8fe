#pragma once
// Picks a point near the workers' idle spot when the worker is away from it.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindIdlePlace : public ActionTask {
public:
    SharedWorker worker;
    SharedVector3 targetPosition;
    static void DescribeFields(TaskFieldList<FindIdlePlace>& f) {
        f.Add("worker", &FindIdlePlace::worker)
            .Add("targetPosition", &FindIdlePlace::targetPosition);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
