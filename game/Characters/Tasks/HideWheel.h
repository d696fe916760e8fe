#pragma once
// Parks the barrow; Success when it was rolling.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class HideWheel : public ActionTask {
public:
    SharedWorker worker;
    static void DescribeFields(TaskFieldList<HideWheel>& f) { f.Add("worker", &HideWheel::worker); }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
