#pragma once
// Points the target at the waiting point of the farmer's home hut, looking
// for a hut with room when it has none. Fails while its building is unfinished.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindFreeHutForFarmer : public ActionTask {
public:
    SharedFarmer farmer;
    SharedTransform target;
    static void DescribeFields(TaskFieldList<FindFreeHutForFarmer>& f) {
        f.Add("farmer", &FindFreeHutForFarmer::farmer).Add("target", &FindFreeHutForFarmer::target);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
