#pragma once
// The damageable base of everything a zombie can attack: buildings and
// farmers. Holds health, applies hits while a wave runs, and announces a death
// once with "Target.Died".
#include "engine/core/Component.h"

namespace dusk::game {

class Enemy;

class Targetable : public Component {
public:
    virtual bool Died() const { return _died; }
    /// Ignored after death or between waves; a hit to 0 or below calls Die().
    virtual void Hit(float damage, Enemy* attacker);
    /// Marks the object dead and raises "Target.Died", once.
    virtual void Die();

    float MaxHealth() const { return _maxHealth; }
    float Health() const { return _health; }

    void Describe(nlohmann::json& out) const override;

protected:
    float _maxHealth = 0.0f;
    float _health = 0.0f;
    bool _died = false;
};

}  // namespace dusk::game
