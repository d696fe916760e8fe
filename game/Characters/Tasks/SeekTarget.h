#pragma once
// Walks a zombie to its target (or the shared target position) on its agent,
// faces where it goes, follows a moving target and breaks into a chase when it
// is close to a target it may chase. Running while walking, Success on arrival,
// Failure when the target or the zombie died, or when its patience (10–30 s)
// runs out so that the tree chooses again.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "engine/core/Vector3.h"
#include "game/Characters/EnemyKinds.h"
#include "game/Characters/Variables/EnemyVariables.h"

namespace dusk::game {

class SeekTarget : public ActionTask {
public:
    SharedTransform target;
    SharedTransform self;
    SharedEnemy enemy;
    bool ignoreTargetFollowPosition = false;
    SharedVector3 targetPosition;
    SharedAnimator animator;
    SharedFloat distanceToTarget{0.1f};
    bool turnToTarget = true;
    bool exactPosition = false;

    static void DescribeFields(TaskFieldList<SeekTarget>& f) {
        f.Add("target", &SeekTarget::target)
            .Add("self", &SeekTarget::self)
            .Add("enemy", &SeekTarget::enemy)
            .Add("ignoreTargetFollowPosition", &SeekTarget::ignoreTargetFollowPosition)
            .Add("targetPosition", &SeekTarget::targetPosition)
            .Add("animator", &SeekTarget::animator)
            .Add("distanceToTarget", &SeekTarget::distanceToTarget)
            .Add("turnToTarget", &SeekTarget::turnToTarget)
            .Add("exactPosition", &SeekTarget::exactPosition);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;

    /// Where the walk goes now (see the task's rules); may replace the shared target.
    Vector3 SeekPoint();
    Direction Facing() const { return _direction; }

private:
    bool MayMove(const Enemy& e) const;
    void Face(Enemy& e, Vector3 point);

    Transform* _body = nullptr;
    Vector3 _scaleLeft{1, 1, 1};
    Vector3 _scaleRight{-1, 1, 1};
    Vector3 _offset{};
    Direction _direction = Direction::None;
    float _refresh = 0.0f;
    bool _walking = false;
    bool _hadTarget = false;
};

}  // namespace dusk::game
