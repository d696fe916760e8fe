#pragma once
// Whether the target is within a zombie's reach (below attackRange or
// distanceToTarget, measured in 3-D from the zombie); otherwise the attack
// animation stops.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/EnemyVariables.h"

namespace dusk::game {

class TargetAtRange : public ConditionTask {
public:
    SharedTransform target;
    SharedFloat attackRange{0.4f};
    SharedFloat distanceToTarget{0.1f};
    SharedAnimator animator;

    static void DescribeFields(TaskFieldList<TargetAtRange>& f) {
        f.Add("target", &TargetAtRange::target)
            .Add("attackRange", &TargetAtRange::attackRange)
            .Add("distanceToTarget", &TargetAtRange::distanceToTarget)
            .Add("animator", &TargetAtRange::animator);
    }

    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
