#include "game/Characters/EnemyProjectile.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimationEventTable.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "game/Characters/Enemy.h"
#include "game/Targetable.h"

namespace dusk::game {

namespace {
constexpr int kExplosion = Animator::StringToHash("Explosion");
constexpr int kFly = Animator::StringToHash("Fly");
}  // namespace

void EnemyProjectile::Setup(Enemy* owner, Targetable* target, Vector3 startPos, float damage) {
    _owner = owner;
    _target = target;
    _targetPos = target ? target->GetTransform().Position() : startPos;
    _damage = damage;
    _arrived = false;
    GetTransform().SetPosition(startPos);
    if (!rotateObj) rotateObj = &GetGameObject();
    GetGameObject().SetActive(true);
    // An animator keeps its state while hidden: a shot back from the pool still stands
    // at the end of its last explosion, where a new trigger leads nowhere and the hiding
    // event never comes again, so the shot would stay out of the pool for good.
    if (Animator* a = animator.Get(); a && a->Controller()) {
        a->ResetTrigger(kExplosion);
        a->Play(kFly);
    }
    _passedTime = 0.0f;
    _seekingTarget = false;
}

void EnemyProjectile::Update() {
    if (_arrived) return;
    const float dt = Time::DeltaTime();
    _passedTime += dt;
    Transform& t = GetTransform();
    if (!_seekingTarget) {
        if (_passedTime < initialUpwardTime) {
            t.SetPosition(t.Position() + Vector3{0.0f, speed * dt, 0.0f});
            return;
        }
        _seekingTarget = true;
        _passedTime = 0.0f;
        return;
    }
    const Vector3 aim = _target ? _target->GetTransform().Position() : _targetPos;
    const Vector3 from = t.Position();
    const Vector3 d = aim - from;
    const float distance = d.Magnitude();
    const Vector3 direction = distance > 0.00001f ? d / distance : Vector3{};
    const float step = speed * dt;
    // At a high battle speed one step can be longer than the way left: land instead of
    // jumping across the target.
    if (step >= distance) {
        t.SetPosition(aim);
        Arrive();
        return;
    }
    t.SetPosition(from + direction * step);
    if (GameObject* turn = rotateObj.Get())
        turn->transform.SetRotation(std::atan2(direction.y, direction.x) * 57.29578f);
    if (Vector3::Distance(t.Position(), aim) < hitMargin) Arrive();
}

void EnemyProjectile::Arrive() {
    if (_arrived) return;
    _arrived = true;
    if (animator) animator->SetTrigger(kExplosion);
    if (Targetable* target = _target.Get()) target->Hit(_damage, _owner.Get());
    if (!animator || !animator->Controller()) Hide();
}

void EnemyProjectile::Hide() {
    GetGameObject().SetActive(false);
}

void EnemyProjectile::RegisterAnimationEvents(AnimationEventTable& table) {
    table.Add("Hide", [this] { Hide(); });
}

void EnemyProjectile::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["arrived"] = _arrived;
    out["seeking"] = _seekingTarget;
    out["damage"] = _damage;
}

}  // namespace dusk::game
