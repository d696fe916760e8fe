#pragma once
// Points the target at the outside point of the worker's home hut.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindOutsideHutPoint : public ActionTask {
public:
    SharedWorker worker;
    SharedTransform target;
    static void DescribeFields(TaskFieldList<FindOutsideHutPoint>& f) {
        f.Add("worker", &FindOutsideHutPoint::worker).Add("target", &FindOutsideHutPoint::target);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
