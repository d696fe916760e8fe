#pragma once
// The bomber's lobbed bomb: it flies an arc towards its zombie (bending as the
// zombie moves, landing on its last known spot once the zombie is gone) and
// hits every ground zombie around where it lands; flying zombies are spared.
#include <vector>

#include "game/Bullets/Bullet.h"

namespace dusk::game {

class Projectile : public Bullet {
public:
    /// Height of the arc above the straight line at mid-flight, world units.
    float arcHeight = 1.0f;
    /// Radius of the blast.
    float areaDamageRange = 1.0f;
    /// Turned along the flight; defaults to the bomb's own object.
    Ref<GameObject> rotateObj;
    /// The ground shadow: stays under the straight line and shrinks as the bomb rises.
    Ref<GameObject> shadow;

    void Init(Enemy* enemy, float damage, float speed, Vector2 position, bool critical) override;
    const char* Kind() const override { return "bomb"; }
    /// Seconds the flight takes, set at launch.
    float TotalTime() const { return _totalTime; }

protected:
    void Awake() override;
    void Fly() override;

private:
    void Land(Vector3 at);

    Vector2 _startPos;
    float _passedTime = 0.0f;
    float _totalTime = 1.0f;
    std::vector<Enemy*> _blast;
};

}  // namespace dusk::game
