#pragma once
// Points the target at the waiting point of the worker's home hut, choosing
// the closest hut with room when it has none.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindFreeHut : public ActionTask {
public:
    SharedWorker worker;
    SharedTransform target;
    static void DescribeFields(TaskFieldList<FindFreeHut>& f) {
        f.Add("worker", &FindFreeHut::worker).Add("target", &FindFreeHut::target);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
