#pragma once
// Holds a zombie in place with its attack animation on while its target lives;
// the damage itself comes from the animation's Attack event. Failure once the
// target is gone or dead, or a fan pushes the zombie.
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/EnemyVariables.h"

namespace dusk::game {

class AttackTarget : public ActionTask {
public:
    SharedEnemy enemy;
    SharedAnimator animator;

    static void DescribeFields(TaskFieldList<AttackTarget>& f) {
        f.Add("enemy", &AttackTarget::enemy).Add("animator", &AttackTarget::animator);
    }

    void OnStart() override;
    TaskStatus OnUpdate() override;

private:
    void EndAttack(Enemy& e);
};

}  // namespace dusk::game
