/*
 * OnStart stops the zombie, and OnUpdate keeps the attack flag on until the target is lost or a
 * fan interferes, with EndAttack clearing the flag and the attack particles.
 */
#include "game/Characters/Tasks/AttackTarget.h"

#include "game/Characters/Enemy.h"
#include "game/Targetable.h"

namespace dusk::game {

namespace {
constexpr int kAttack = Animator::StringToHash("Attack");
}  // namespace

void AttackTarget::OnStart() {
    Enemy* e = enemy.Value().Get();
    if (!e) return;
    e->DisableMove();
    // Such a zombie is still stopped, but its attack flag is not raised here.
    if (e->Frozen() || e->IsPushedByFan()) return;
    if (Animator* a = animator.Value().Get()) a->SetBool(kAttack, true);
}

void AttackTarget::EndAttack(Enemy& e) {
    if (Animator* a = animator.Value().Get()) a->SetBool(kAttack, false);
    e.HideParticles(ParticlesType::Attack);
    e.HideParticles(ParticlesType::Shoot);
}

TaskStatus AttackTarget::OnUpdate() {
    Enemy* e = enemy.Value().Get();
    if (!e) return TaskStatus::Failure;
    // Tested before the victim, so a push breaks off the attack even while the target lives.
    if (e->IsPushedByFan()) {
        EndAttack(*e);
        return TaskStatus::Failure;
    }
    if (const Targetable* victim = e->target.Get(); victim && !victim->Died()) {
        if (Animator* a = animator.Value().Get()) a->SetBool(kAttack, true);
        return TaskStatus::Running;
    }
    // While the zombie is frozen, its flag, particles and disabled movement are left as they are.
    if (!e->Frozen()) {
        EndAttack(*e);
        e->EnableMove(false);
    }
    return TaskStatus::Failure;
}

}  // namespace dusk::game
