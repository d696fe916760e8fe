/*
 * Checks the tag before asking the manager, so other shapes cost no lookup; with no manager
 * instance the answer is nullptr.
 */
#include "game/Powerups/TriggerEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Characters/EnemyManager.h"

namespace dusk::game {

Enemy* TriggerEnemy(Collider2D& shape) {
    if (shape.GetGameObject().tag != "Enemy") return nullptr;
    const EnemyManager* enemies = EnemyManager::Instance.Get();
    return enemies ? enemies->GetEnemyByCollider(&shape) : nullptr;
}

}  // namespace dusk::game
