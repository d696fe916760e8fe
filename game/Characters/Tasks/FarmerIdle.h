#pragma once
// Stands still for a random while, then lets the farmer walk on.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class FarmerIdle : public ActionTask {
public:
    SharedFarmer farmer;
    float minIdleTime{0.0f};
    float maxIdleTime{0.5f};
    static void DescribeFields(TaskFieldList<FarmerIdle>& f) {
        f.Add("farmer", &FarmerIdle::farmer)
            .Add("minIdleTime", &FarmerIdle::minIdleTime)
            .Add("maxIdleTime", &FarmerIdle::maxIdleTime);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    float _idleTime = 0.0f;
    float _timer = 0.0f;
};

}  // namespace dusk::game
