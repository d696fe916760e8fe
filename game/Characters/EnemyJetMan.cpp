/*
 * Replaces the direct effect of an attack with a pooled projectile that is given the victim and
 * this zombie's attack damage. Without a manager, a template or a pooled projectile the attack
 * does nothing.
 */
#include "game/Characters/EnemyJetMan.h"

#include "game/Characters/EnemyManager.h"
#include "game/Characters/EnemyProjectile.h"

namespace dusk::game {

void EnemyJetMan::ApplyAttack(Targetable& victim) {
    EnemyManager* manager = EnemyManager::Instance.Get();
    if (!manager || !manager->prefabProjectile) return;
    GameObject* shot = manager->TakeFromPool(*manager->prefabProjectile);
    EnemyProjectile* projectile = shot ? shot->GetComponent<EnemyProjectile>() : nullptr;
    if (!projectile) return;
    const Vector3 from =
        shootingPosition ? shootingPosition->transform.Position() : GetTransform().Position();
    projectile->Setup(this, &victim, from, _attackDamage);
}

}  // namespace dusk::game
