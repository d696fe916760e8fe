#pragma once
// Points the target at the outside point of the farmer's home hut.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindOutsideHutPointForFarmer : public ActionTask {
public:
    SharedFarmer farmer;
    SharedTransform target;
    static void DescribeFields(TaskFieldList<FindOutsideHutPointForFarmer>& f) {
        f.Add("farmer", &FindOutsideHutPointForFarmer::farmer)
            .Add("target", &FindOutsideHutPointForFarmer::target);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
