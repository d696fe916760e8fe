#pragma once
// Stops and plays the reward until the sack is pocketed (the animation pays).
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class CollectReward : public ActionTask {
public:
    SharedFarmer farmer;
    static void DescribeFields(TaskFieldList<CollectReward>& f) {
        f.Add("farmer", &CollectReward::farmer);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;
};

}  // namespace dusk::game
