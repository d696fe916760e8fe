#pragma once
// Chooses a zombie's victim by its template's priority list, or a wander point
// towards the town when there is none; schedules the walled-in check for ground
// zombies that go for buildings. Success while the zombie lives.
#include "engine/behaviour/SharedVariable.h"
#include "engine/behaviour/TaskType.h"
#include "game/Characters/Variables/EnemyVariables.h"

namespace dusk::game {

class Targetable;

class EnemyFindTarget : public ActionTask {
public:
    SharedTransform target;
    SharedEnemy enemy;
    SharedVector3 targetPosition;

    static void DescribeFields(TaskFieldList<EnemyFindTarget>& f) {
        f.Add("target", &EnemyFindTarget::target)
            .Add("enemy", &EnemyFindTarget::enemy)
            .Add("targetPosition", &EnemyFindTarget::targetPosition);
    }

    /// The first candidate of `enemy`'s priority list from its position; sets canChaseTarget
    /// to the flag of each entry looked at. nullptr when the list finds nothing.
    static Targetable* Choose(Enemy& enemy);
    /// The town centre plus up to 5 in x and y, at most 3 from `from`.
    static Vector3 WanderPoint(Vector3 from);

    void OnStart() override;
    TaskStatus OnUpdate() override;
};

}  // namespace dusk::game
