#pragma once
// A wall's fire bottle, from the object pool: it flies an arc to a zombie or to
// a point, bursts into flames on arrival and hits every ground zombie within
// the settings' molotovAreaDamageRange. Its flight time is computed from the
// distance for both forms, so a reused bottle never keeps its last flight's.
#include <vector>

#include "game/Bullets/Bullet.h"

namespace dusk::game {

class Molotov : public Bullet {
public:
    float arcHeight = 1.0f;
    /// Spun by the animation; defaults to the bottle's own object.
    Ref<GameObject> rotateObj;

    void Init(Enemy* enemy, float damage, float speed, Vector2 position, bool critical) override;
    /// Thrown at a point: no zombie followed, not critical.
    void Init(Vector3 target, float damage, float speed, Vector2 position);
    const char* Kind() const override { return "molotov"; }
    float TotalTime() const { return _totalTime; }
    Vector3 TargetPos() const { return _targetPos; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Fly() override;

private:
    void Launch(Vector2 position);
    void Land();

    Vector3 _startPos;
    Vector3 _targetPos;
    float _passedTime = 0.0f;
    float _totalTime = 1.0f;
    bool _following = false;
    const char* _lastSound = "";
    std::vector<Enemy*> _scratch;
};

}  // namespace dusk::game
