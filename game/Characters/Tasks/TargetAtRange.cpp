/*
 * Compares against both limits, so the larger one decides: with the defaults 0.4 and 0.1, a
 * distance of 0.3 succeeds. A missing target takes the failure path.
 */
#include "game/Characters/Tasks/TargetAtRange.h"

#include "engine/behaviour/TransformRef.h"

namespace dusk::game {

namespace {
constexpr int kAttack = Animator::StringToHash("Attack");
}  // namespace

TaskStatus TargetAtRange::OnUpdate() {
    if (target) {
        const float d = Vector3::Distance(GetTransform().Position(), target->Position());
        if (d < attackRange.Value() || d < distanceToTarget.Value()) return TaskStatus::Success;
    }
    if (Animator* a = animator.Value().Get()) a->SetBool(kAttack, false);
    return TaskStatus::Failure;
}

}  // namespace dusk::game
