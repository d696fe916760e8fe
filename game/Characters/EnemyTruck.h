#pragma once
// The zombie truck: it rams nothing itself (its attack does nothing) and
// explodes when it dies.
#include "engine/core/Ref.h"
#include "game/Characters/Enemy.h"

namespace dusk::game {

class EnemyTruck : public Enemy {
public:
    /// Carried for the template; no rule reads it.
    Ref<GameObject> shootingPosition;

    void Attack() override {}

protected:
    void PlayEnemyDieSound() override { PlayClip("truck-explodes"); }
};

}  // namespace dusk::game
