#pragma once
// Steers the farmer's agent to random points around it, calling strays back
// into town; panics during a wave, stops when it has gold to collect and fails
// when it has a building to build.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class WanderAround : public ActionTask {
public:
    SharedFarmer farmer;
    float minWanderDistance{1.0f};
    float maxWanderDistance{3.0f};
    float wanderRate{2.0f};
    static void DescribeFields(TaskFieldList<WanderAround>& f) {
        f.Add("farmer", &WanderAround::farmer)
            .Add("minWanderDistance", &WanderAround::minWanderDistance)
            .Add("maxWanderDistance", &WanderAround::maxWanderDistance)
            .Add("wanderRate", &WanderAround::wanderRate);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    void ChooseDestination(Farmer& f);
    bool Arrived(const Farmer& f) const;
    bool _standing = false;
};

}  // namespace dusk::game
