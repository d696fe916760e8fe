#pragma once
// A purely visual lobbed shot: it flies the bomb's arc to where its target
// stood at launch and plays "Explosion" there; it deals no damage.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/Data/EnemyType.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class Building;

class BulletProjectile : public Component {
public:
    /// Looked up on the object at start when not set; receives "Explosion".
    Ref<Animator> animator;
    float speed = 1.0f;
    float arcHeight = 1.0f;
    /// Turned along the flight; defaults to the shot's own object.
    Ref<GameObject> rotateObj;

    /// Launches from `startPos` (z = 0) to where `target` stands now; activates the shot.
    void Setup(const GameObject& target, Building* building, Vector2 startPos, float damage,
               EnemyType enemyType);
    /// Back to the pool (the end of the explosion animation calls it).
    void Hide();
    bool Arrived() const { return _arrived; }

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<Building> _building;
    Vector2 _startPos;
    Vector2 _targetPos;
    float _damage = 0.0f;
    EnemyType _enemyType = EnemyType::Basic;
    float _passedTime = 0.0f;
    float _totalTime = 1.0f;
    bool _arrived = false;
};

}  // namespace dusk::game
