/*
 * Declares a behaviour tree condition that reads one shared farmer variable, bound by
 * DescribeFields under the name "farmer", and gives its answer in a single update.
 */
#pragma once
// Success while the farmer carries gathered gold.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class CanCollectResources : public ConditionTask {
public:
    SharedFarmer farmer;
    static void DescribeFields(TaskFieldList<CanCollectResources>& f) {
        f.Add("farmer", &CanCollectResources::farmer);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
