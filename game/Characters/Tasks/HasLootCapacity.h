#pragma once
// Success while the barrow has room for bones.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class HasLootCapacity : public ConditionTask {
public:
    SharedWorker worker;
    static void DescribeFields(TaskFieldList<HasLootCapacity>& f) {
        f.Add("worker", &HasLootCapacity::worker);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
