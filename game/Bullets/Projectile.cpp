#include "game/Bullets/Projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Bullets/Arc.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Managers/EffectManager.h"

namespace dusk::game {

namespace {
constexpr float kDegrees = 57.29577951f;
constexpr float kLandDistance = 0.02f;
}  // namespace

void Projectile::Awake() {
    Bullet::Awake();
    _blast.reserve(64);
}

void Projectile::Init(Enemy* enemy, float damage, float shotSpeed, Vector2 position,
                      bool critical) {
    _startPos = position;
    if (!rotateObj) rotateObj = &GetGameObject();
    Bullet::Init(enemy, damage, shotSpeed, position, critical);
    _passedTime = 0.0f;
    _totalTime = Arc::FlightTime(_startPos, _aim.XY());
}

void Projectile::Fly() {
    Track();  // bends towards a moving zombie; keeps the last spot once it is gone
    Transform& self = GetTransform();
    const Vector3 at = self.Position();
    const float t = std::clamp(_passedTime / _totalTime, 0.0f, 1.0f);
    const Vector2 next = Arc::PointAt(_startPos, _aim.XY(), arcHeight, t);
    const Vector2 step = next - at.XY();
    if (GameObject* turned = rotateObj.Get(); turned && step.SqrMagnitude() > 1e-12f)
        turned->transform.SetRotation(std::atan2(step.y, step.x) * kDegrees);
    self.SetPosition({next.x, next.y, at.z});
    if (GameObject* ground = shadow.Get()) {
        const float lift = Arc::Lift(arcHeight, t);
        ground->transform.SetLocalPosition({0.0f, -lift, 0.0f});
        const float size = arcHeight > 0.0f ? 1.0f - 0.5f * lift / arcHeight : 1.0f;
        ground->transform.SetLocalScale({size, size, 1.0f});
    }
    _passedTime += Time::DeltaTime();
    if (Vector2::Distance(next, _aim.XY()) < kLandDistance) Land({next.x, next.y, at.z});
}

void Projectile::Land(Vector3 at) {
    _arrived = true;
    if (EffectManager* effects = EffectManager::Instance.Get())
        effects->Explosion(at, areaDamageRange);
    bool hitAimed = false;
    Enemy* aimed = AimedEnemy();
    if (EnemyManager* enemies = EnemyManager::Instance.Get()) {
        enemies->GetEnemiesInRange(at, areaDamageRange, EnemyMovement::Ground, _blast);
        for (Enemy* enemy : _blast) {
            hitAimed = hitAimed || enemy == aimed;
            enemy->Hit(_damage, _critical);
        }
        _blast.clear();
    }
    // A bomb that missed its zombie (one in the air, or gone from the blast) must not
    // leave its damage announced: towers would never shoot that zombie again.
    // A zombie that went back to the pool in flight has no announcement left to release.
    if (aimed && !hitAimed) aimed->ReleaseDamageOnWay(_damage);
    GetGameObject().SetActive(false);
}

}  // namespace dusk::game
