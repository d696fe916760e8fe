/*
 * Flies one pooled shot from launch to impact. Init stores the zombie with its life number and
 * activates the object; each Update then calls Fly, which asks Track for a fresh aim point, moves
 * and turns the shot, and settles the hit once it is close enough. Init clears _lost and _arrived,
 * so an object must pass through it before each flight. Projectile builds on Init and Track but
 * replaces Fly.
 */
#include "game/Bullets/Bullet.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Characters/Enemy.h"
#include "game/Managers/EffectManager.h"

namespace dusk::game {

namespace {
constexpr int kExplode = Animator::StringToHash("Explode");
constexpr float kDegrees = 57.29577951f;
}  // namespace

void Bullet::Awake() {
    if (!animator) animator = GetComponent<Animator>();
}

void Bullet::Init(Enemy* enemy, float damage, float shotSpeed, Vector2 position, bool critical) {
    _enemy = enemy;
    _life = enemy ? enemy->Lives() : 0;
    _target = nullptr;
    if (enemy)
        _target =
            enemy->shootTarget ? enemy->shootTarget : Ref<GameObject>(&enemy->GetGameObject());
    _damage = damage;
    speed = shotSpeed;
    _critical = critical;
    _arrived = false;
    _lost = false;
    GetTransform().SetPosition({position.x, position.y, 0.0f});
    // Starts on the shot's own position: if Track fails at once, the aim is still a valid point
    // and the shot ends where it began.
    _aim = GetTransform().Position();
    Track();
    GetGameObject().SetActive(true);
}

bool Bullet::Track() {
    // Loss is final for this flight: a zombie aimed at in life 3 and respawned as life 4 does not
    // regain the shot.
    if (_lost) return false;
    GameObject* target = _target.Get();
    Enemy* enemy = _enemy.Get();
    // A zombie back in the pool is no longer this shot's, even if it is shown again.
    if (!target || !enemy || enemy->Lives() != _life ||
        !enemy->GetGameObject().ActiveInHierarchy()) {
        _lost = true;
        return false;
    }
    _aim = target->transform.Position();
    return true;
}

Enemy* Bullet::AimedEnemy() const {
    Enemy* enemy = _lost ? nullptr : _enemy.Get();
    return enemy && enemy->Lives() == _life && enemy->GetGameObject().ActiveInHierarchy() ? enemy
                                                                                          : nullptr;
}

void Bullet::Update() {
    if (_arrived) return;  // the explosion animation is playing
    Fly();
}

void Bullet::Fly() {
    // A zombie destroyed in flight takes the bullet with it (a bomb lands all the same).
    if (!_target) {
        GetGameObject().SetActive(false);
        return;
    }
    const bool tracking = Track();
    Transform& self = GetTransform();
    const Vector3 at = self.Position();
    // MoveTowards stops at the aim, so a long frame cannot overshoot: at speed 10 and 0.05 s a
    // shot 0.3 away moves 0.3, not 0.5.
    const Vector2 next = Vector2::MoveTowards(at.XY(), _aim.XY(), speed * Time::DeltaTime());
    const Vector2 step = next - at.XY();
    // A step shorter than about 1e-6 units has no usable direction, so the old rotation stays.
    if (step.SqrMagnitude() > 1e-12f) self.SetRotation(std::atan2(step.y, step.x) * kDegrees);
    self.SetPosition({next.x, next.y, at.z});
    if (Vector2::Distance(next, _aim.XY()) >= kHitDistance) return;

    _arrived = true;
    if (tracking) {
        if (Enemy* enemy = _enemy.Get()) enemy->Hit(_damage, _critical);
        if (EffectManager* effects = EffectManager::Instance.Get())
            effects->HitSpark({next.x, next.y, at.z});
    }
    // With an explosion the object stays active until Hide is called; _arrived keeps Update from
    // moving it or hitting twice.
    if (explodeAnimation && animator && tracking)
        animator->SetTrigger(kExplode);
    else
        GetGameObject().SetActive(false);
}

void Bullet::Hide() {
    GetGameObject().SetActive(false);
}

void Bullet::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["kind"] = Kind();
    out["damage"] = _damage;
    out["critical"] = _critical;
    out["arrived"] = _arrived;
}

}  // namespace dusk::game
