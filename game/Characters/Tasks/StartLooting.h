/*
 * Declares a one-shot action whose sole input is the shared worker, bound under the name "worker";
 * it keeps nothing between updates.
 */
#pragma once
// Starts the looting pose.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class StartLooting : public ActionTask {
public:
    SharedWorker worker;
    static void DescribeFields(TaskFieldList<StartLooting>& f) {
        f.Add("worker", &StartLooting::worker);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
