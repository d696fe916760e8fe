/*
 * Turns trigger contacts into calls on the linked tower, with EnemyOf finding the enemy that
 * belongs to the shape.
 */
#include "game/Buildings/TowerShootingArea.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/Buildings/Tower.h"
#include "game/Characters/EnemyManager.h"

namespace dusk::game {

namespace {
// Null for a shape not tagged "Enemy" or without an enemy manager; the tower's methods are passed
// that null.
Enemy* EnemyOf(Collider2D& shape) {
    if (shape.GetGameObject().tag != "Enemy") return nullptr;
    EnemyManager* enemies = EnemyManager::Instance.Get();
    return enemies ? enemies->GetEnemyByCollider(&shape) : nullptr;
}
}  // namespace

void TowerShootingArea::OnTriggerEnter2D(Collider2D& other) {
    if (Tower* t = tower.Get()) t->AddEnemy(EnemyOf(other));
}

void TowerShootingArea::OnTriggerExit2D(Collider2D& other) {
    if (Tower* t = tower.Get()) t->RemoveEnemy(EnemyOf(other));
}

}  // namespace dusk::game
