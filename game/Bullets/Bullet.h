#pragma once
// A tower's straight homing shot, from the object pool: it follows its zombie
// and hits only that one. It holds its zombie by a handle, so a zombie that is
// destroyed in flight leaves nothing dangling; one that goes back to the pool
// in flight is no longer followed (its object may start a new life at once):
// the shot flies on to where it was last seen and vanishes there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Enemy;

class Bullet : public Component {
public:
    /// Planar distance at which a bullet hits.
    static constexpr float kHitDistance = 0.1f;

    /// Looked up on the object at start when not set; receives "Explode".
    Ref<Animator> animator;
    /// Play an explosion at impact (ends with Hide) instead of disappearing at once.
    bool explodeAnimation = false;
    /// Units per second.
    float speed = 1.0f;

    /// Launches at `enemy` from `position` (z = 0) and activates the shot.
    virtual void Init(Enemy* enemy, float damage, float speed, Vector2 position, bool critical);
    /// Back to the pool (the end of the explosion animation calls it).
    void Hide();

    /// The zombie it flies at; none once that zombie is gone or back in the pool.
    Enemy* AimedEnemy() const;
    float Damage() const { return _damage; }
    bool Critical() const { return _critical; }
    bool Arrived() const { return _arrived; }
    /// The point it flies to now.
    Vector3 AimPoint() const { return _aim; }
    /// "bullet" or "bomb", for the console.
    virtual const char* Kind() const { return "bullet"; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;
    /// One frame of flight; called until the shot arrives.
    virtual void Fly();
    /// Whether the aimed zombie is still this life's and followed; refreshes the aim point.
    bool Track();

    Ref<Enemy> _enemy;
    /// The object aimed at: the zombie's shootTarget, else the zombie itself.
    Ref<GameObject> _target;
    Vector3 _aim;
    float _damage = 0.0f;
    bool _arrived = false;
    bool _critical = false;
    bool _lost = false;
    int _life = 0;  // the zombie's life the shot was fired at
};

}  // namespace dusk::game
