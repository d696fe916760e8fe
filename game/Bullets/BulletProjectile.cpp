/*
 * Moves a decorative shot along an arc as a function of elapsed time. Setup fixes both end points
 * and the flight time, then activates the object; Update places the shot, turns rotateObj along
 * the last step and, on landing, starts the explosion, or hides at once when there is no animator.
 * Setup must run before each flight, as it resets the clock and _arrived.
 */
#include "game/Bullets/BulletProjectile.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Buildings/Building.h"
#include "game/Bullets/Arc.h"

namespace dusk::game {

namespace {
constexpr int kExplosion = Animator::StringToHash("Explosion");
constexpr float kDegrees = 57.29577951f;
constexpr float kLandDistance = 0.02f;
}  // namespace

void BulletProjectile::Awake() {
    if (!animator) animator = GetComponent<Animator>();
}

void BulletProjectile::Setup(const GameObject& target, Building* building, Vector2 startPos,
                             float damage, EnemyType enemyType) {
    _targetPos = target.transform.Position().XY();
    _building = building;
    _damage = damage;
    _enemyType = enemyType;
    _arrived = false;
    _startPos = startPos;
    GetTransform().SetPosition({startPos.x, startPos.y, 0.0f});
    if (!rotateObj) rotateObj = &GetGameObject();
    _passedTime = 0.0f;
    // At least 1 s, so Update can divide by it even at zero distance; 5 units give 5 * 0.2 + 1 = 2
    // s.
    _totalTime = Arc::FlightTime(_startPos, _targetPos);
    GetGameObject().SetActive(true);
}

void BulletProjectile::Update() {
    Transform& self = GetTransform();
    const Vector3 at = self.Position();
    const float t = std::clamp(_passedTime / _totalTime, 0.0f, 1.0f);
    const Vector2 next = Arc::PointAt(_startPos, _targetPos, arcHeight, t);
    const Vector2 step = next - at.XY();
    if (GameObject* turned = rotateObj.Get(); turned && step.SqrMagnitude() > 1e-12f)
        turned->transform.SetRotation(std::atan2(step.y, step.x) * kDegrees);
    self.SetPosition({next.x, next.y, at.z});
    // Advanced after the move, so the first frame shows t = 0, the launch point itself.
    _passedTime += Time::DeltaTime();
    if (_arrived || Vector2::Distance(next, _targetPos) >= kLandDistance) return;
    _arrived = true;
    if (Animator* a = animator.Get())
        a->SetTrigger(kExplosion);
    else
        Hide();
}

void BulletProjectile::Hide() {
    GetGameObject().SetActive(false);
}

}  // namespace dusk::game
