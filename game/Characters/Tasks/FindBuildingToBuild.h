#pragma once
// Points the target at the farmer's building; without one, hands an unbuilt
// building to its closest free farmer (maybe another) and fails.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FindBuildingToBuild : public ActionTask {
public:
    SharedTransform target;
    SharedFarmer farmer;
    static void DescribeFields(TaskFieldList<FindBuildingToBuild>& f) {
        f.Add("target", &FindBuildingToBuild::target).Add("farmer", &FindBuildingToBuild::farmer);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
