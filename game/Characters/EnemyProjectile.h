#pragma once
// The jet man's homing shot: it rises for a moment, then flies at its target's
// live position (or where the target was, once it is gone), explodes on
// arrival and hits the target. A pooled object; the end of the explosion
// animation hides it.
#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Enemy;
class Targetable;

class EnemyProjectile : public Component, public AnimationEventReceiver {
public:
    /// Plays the trigger "Explosion" on arrival.
    Ref<Animator> animator;
    /// World units per second of game time.
    float speed = 1.0f;
    /// Turned to face the flight; the shot's own object when none.
    Ref<GameObject> rotateObj;
    float initialUpwardTime = 0.5f;
    /// Arrived once this near the aim point.
    float hitMargin = 0.2f;

    void Setup(Enemy* owner, Targetable* target, Vector3 startPos, float damage);
    /// Back to the pool.
    void Hide();
    bool Arrived() const { return _arrived; }

    void RegisterAnimationEvents(AnimationEventTable& table) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void Update() override;

private:
    void Arrive();

    Ref<Enemy> _owner;
    Ref<Targetable> _target;
    Vector3 _targetPos{};
    float _damage = 0.0f;
    bool _arrived = false;
    float _passedTime = 0.0f;
    bool _seekingTarget = false;
};

}  // namespace dusk::game
