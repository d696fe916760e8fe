#pragma once
// Shows the barrow rolling (Wheel on, Dump off).
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class ActivateWheel : public ActionTask {
public:
    SharedWorker worker;
    static void DescribeFields(TaskFieldList<ActivateWheel>& f) {
        f.Add("worker", &ActivateWheel::worker);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
