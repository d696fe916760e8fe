/*
 * Condition for a behaviour tree that keeps nothing but the bound worker, so each update asks
 * afresh and no start is needed.
 */
#pragma once
// Success while the barrow holds anything.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/TownsfolkVariables.h"

namespace dusk::game {

class HasLoot : public ConditionTask {
public:
    SharedWorker worker;
    static void DescribeFields(TaskFieldList<HasLoot>& f) { f.Add("worker", &HasLoot::worker); }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
