#pragma once
// Faces the hut and empties the barrow into the wallet.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class DropLoot : public ActionTask {
public:
    SharedWorker worker;
    SharedTransform target;
    static void DescribeFields(TaskFieldList<DropLoot>& f) {
        f.Add("worker", &DropLoot::worker).Add("target", &DropLoot::target);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
