#pragma once
// The flying zombie: instead of striking it fires a homing shot from its pack.
#include "engine/core/Ref.h"
#include "game/Characters/Enemy.h"

namespace dusk::game {

class EnemyJetMan : public Enemy {
public:
    /// Where its shots start.
    Ref<GameObject> shootingPosition;

protected:
    void ApplyAttack(Targetable& victim) override;
};

}  // namespace dusk::game
