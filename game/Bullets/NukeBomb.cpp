/*
 * Carries one bomb through a cycle driven by its animation. Setup picks the point, shows the
 * object and starts the drop clip, whose events call the sound, the blast and Hide. The blast
 * looks for zombies anew, so those that walked in or out since Setup are judged by where they
 * stand then.
 */
#include "game/Bullets/NukeBomb.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/PowerUpManager.h"

namespace dusk::game {

void NukeBomb::Awake() {
    _scratch.reserve(64);
    if (Animator* a = animator.Get()) {
        a->SetEventHandler("PlayImpactSound", [this] { PlayImpactSound(); });
        a->SetEventHandler("Explode", [this] { Explode(); });
        a->SetEventHandler("Hide", [this] { Hide(); });
    }
    Listen(*this, Events::WaveEnd, &NukeBomb::Hide);
}

void NukeBomb::Setup(float damage) {
    _damage = damage;
    _exploded = false;
    EnemyManager* enemies = EnemyManager::Instance.Get();
    // The position is copied once: the bomb does not follow the zombie.
    if (Enemy* target = enemies ? enemies->FindNukeTargetEnemy() : nullptr)
        _target = target->GetTransform().Position();
    else
        _target = PowerUpManager::RandomRingPoint();
    GetTransform().SetPosition(_target);
    GetGameObject().SetActive(true);
    _lastSound = "sfx-nuclear-reticle";
    if (Animator* a = animator.Get()) a->Play("Drop", 0.0f);
}

void NukeBomb::PlayImpactSound() {
    _lastSound = "sfx-nuclear-impact";
}

void NukeBomb::Explode() {
    if (_exploded) return;
    _exploded = true;
    const EnemyManager* enemies = EnemyManager::Instance.Get();
    if (!enemies) return;
    enemies->GetEnemiesInRange(GetTransform().Position(), kBlastRadius, false, _scratch);
    for (Enemy* e : _scratch) e->Hit(_damage, false);
}

void NukeBomb::Hide() {
    // The animation and the end of a wave can both call this; the check lets the event go out once
    // per showing, even for a bomb hidden before its blast.
    if (!GetGameObject().ActiveSelf()) return;
    GetGameObject().SetActive(false);
    EventBroker::ExecuteEvent(Events::NukeExploded);
}

void NukeBomb::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["exploded"] = _exploded;
    out["damage"] = _damage;
    out["lastSound"] = _lastSound;
}

}  // namespace dusk::game
