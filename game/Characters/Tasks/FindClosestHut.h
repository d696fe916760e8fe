#pragma once
// Points the target at the drop point of the closest active hut.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindClosestHut : public ActionTask {
public:
    SharedWorker worker;
    SharedTransform target;
    static void DescribeFields(TaskFieldList<FindClosestHut>& f) {
        f.Add("worker", &FindClosestHut::worker).Add("target", &FindClosestHut::target);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
