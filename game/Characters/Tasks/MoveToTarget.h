#pragma once
// Walks the character's agent to the target (or to targetPosition with
// usePosition); Success on arrival, Failure without a target. Sets Walk while it goes.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "engine/core/Vector3.h"
#include "game/Characters/Variables/EnemyVariables.h"

namespace dusk {
class NavAgent;
}

namespace dusk::game {

class MoveToTarget : public ActionTask {
public:
    SharedTransform target;
    SharedVector3 targetPosition;
    bool usePosition{false};
    SharedAnimator animator;
    static void DescribeFields(TaskFieldList<MoveToTarget>& f) {
        f.Add("target", &MoveToTarget::target)
            .Add("targetPosition", &MoveToTarget::targetPosition)
            .Add("usePosition", &MoveToTarget::usePosition)
            .Add("animator", &MoveToTarget::animator);
    }

    void OnAwake() override;
    void OnStart() override;
    TaskStatus OnUpdate() override;
    void OnEnd() override;

private:
    Vector3 Goal() const;
    NavAgent* _agent = nullptr;
    Vector3 _goal{};
};

}  // namespace dusk::game
