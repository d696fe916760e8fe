/*
 * Flies a bottle along an arc and deals its damage on landing. Either Init fixes the target first
 * and then calls Launch, which needs it for the flight time. Fly then moves the bottle on each
 * call until it is near enough or its time is up, and Land bursts it and hits the enemies around.
 */
#include "game/Powerups/Molotov.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Bullets/Arc.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

namespace {
constexpr int kExplode = Animator::StringToHash("Explode");
constexpr float kArriveDistance = 0.02f;
}  // namespace

void Molotov::Awake() {
    Bullet::Awake();
    if (!rotateObj) rotateObj = &GetGameObject();
    // A landing may catch the whole wave's cap crowding the town.
    const SettingsData* settings = CurrentData::Settings();
    // Holds at least 32: a limit of 200 reserves 200, while a limit of 20 or no settings reserves
    // 32.
    _scratch.reserve(
        static_cast<size_t>(std::max(32, settings ? settings->zombiesInWaveLimit : 0)));
    Listen(*this, Events::WaveEnd, &Molotov::Hide);
}

void Molotov::Launch(Vector2 position) {
    _startPos = {position.x, position.y, 0.0f};
    // Start, clock and duration are all set again here, because the object is reused between
    // throws.
    _passedTime = 0.0f;
    _totalTime = Arc::FlightTime(_startPos.XY(), _targetPos.XY());
    if (Animator* a = animator.Get()) a->Play("Fly", 0.0f);
}

void Molotov::Init(Enemy* enemy, float damage, float shotSpeed, Vector2 position, bool critical) {
    Bullet::Init(enemy, damage, shotSpeed, position, critical);
    _following = enemy != nullptr;
    // Without an enemy the target is the throwing point itself, so the bottle comes down where it
    // started.
    _targetPos = enemy ? enemy->AimPoint() : Vector3{position.x, position.y, 0.0f};
    Launch(position);
}

void Molotov::Init(Vector3 target, float damage, float shotSpeed, Vector2 position) {
    Bullet::Init(nullptr, damage, shotSpeed, position, false);
    _following = false;
    _targetPos = target;
    Launch(position);
}

void Molotov::Fly() {
    if (_following) {
        // A moving zombie shifts the landing point but not the flight time, which stays as
        // computed at launch; the arc bends towards the new point instead of lasting longer.
        if (Track())
            _targetPos = _aim;
        else
            _following = false;  // the zombie left: the bottle lands where it was
    }
    const float t = std::clamp(_passedTime / _totalTime, 0.0f, 1.0f);
    const Vector2 p = Arc::PointAt(_startPos.XY(), _targetPos.XY(), arcHeight, t);
    Transform& self = GetTransform();
    // The arc is flat, so the depth the object already has is carried over.
    const float z = self.Position().z;
    self.SetPosition({p.x, p.y, z});
    // Advanced after the move, so the first call places the bottle at the start of the arc.
    _passedTime += Time::DeltaTime();
    // The time test ends the flight even when no step comes within the arrival distance.
    if (Vector2::Distance(p, _targetPos.XY()) < kArriveDistance || _passedTime > _totalTime) Land();
}

void Molotov::Land() {
    _arrived = true;
    // With an animator the bottle stays active to show its explosion, and the animation's "Hide"
    // ends it. Without one no such event would come, so it is switched off at once; sound and
    // damage still follow.
    if (Animator* a = animator.Get())
        a->SetTrigger(kExplode);
    else
        GetGameObject().SetActive(false);
    _lastSound = "bomb-impact";
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySoundClip(_lastSound);
    const SettingsData* settings = CurrentData::Settings();
    const float range = settings ? settings->molotovAreaDamageRange : 1.0f;
    if (const EnemyManager* enemies = EnemyManager::Instance.Get()) {
        // Centred on where the bottle is now, not on the target; flying enemies are left out.
        enemies->GetEnemiesInRange(GetTransform().Position(), range, EnemyMovement::Ground,
                                   _scratch);
        for (Enemy* e : _scratch) e->Hit(_damage, _critical);
    }
}

void Molotov::Describe(nlohmann::json& out) const {
    Bullet::Describe(out);
    out["totalTime"] = _totalTime;
    out["lastSound"] = _lastSound;
}

}  // namespace dusk::game
