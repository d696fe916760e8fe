/*
 * Runs one drop per Init on a reusable object. Init places and rearms the cube and starts the
 * animation, whose events then call Arrived and Hide. The handlers are bound once in Awake and
 * serve every later drop.
 */
#include "game/Powerups/IceCube.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

void IceCube::Awake() {
    // Landings share this buffer; up to 64 enemies fit without a new allocation.
    _scratch.reserve(64);
    if (Animator* a = animator.Get()) {
        a->SetEventHandler("Arrived", [this] { Arrived(); });
        a->SetEventHandler("Hide", [this] { Hide(); });
    }
    Listen(*this, Events::WaveEnd, &IceCube::Hide);
}

void IceCube::Init(Vector3 targetPos) {
    GetTransform().SetPosition(targetPos);
    // Rearms the landing; a reused cube would otherwise ignore its next "Arrived".
    _arrived = false;
    GetGameObject().SetActive(true);
    if (Animator* a = animator.Get()) a->Play("Drop", 0.0f);
}

void IceCube::Arrived() {
    // A repeated event must not play the sound or freeze again.
    if (_arrived) return;
    _arrived = true;
    _lastSound = "bomb-impact";
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySoundClip(_lastSound);
    const EnemyManager* enemies = EnemyManager::Instance.Get();
    if (!enemies) return;
    enemies->GetEnemiesInRange(GetTransform().Position(), kFreezeRadius, false, _scratch);
    for (Enemy* e : _scratch) e->Freeze();
}

void IceCube::Hide() {
    GetGameObject().SetActive(false);
}

void IceCube::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["arrived"] = _arrived;
    out["lastSound"] = _lastSound;
}

}  // namespace dusk::game
