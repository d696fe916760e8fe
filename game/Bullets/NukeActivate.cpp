/*
 * Turns the animation events of a launch into one bomb from the pool. Awake binds the handlers
 * once, OnEnable restarts the clip on each showing, and the clip then drives ActivateNuke and
 * Hide; the end of a wave hides the launch as well.
 */
#include "game/Bullets/NukeActivate.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/Bullets/NukeBomb.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/ObjectPoolManager.h"

namespace dusk::game {

void NukeActivate::Awake() {
    if (Animator* a = animator.Get()) {
        a->SetEventHandler("ActivateNuke", [this] { ActivateNuke(); });
        a->SetEventHandler("Hide", [this] { Hide(); });
    }
    Listen(*this, Events::WaveEnd, &NukeActivate::Hide);
}

void NukeActivate::OnEnable() {
    _lastSound = "sfx-nuclear-launch";
    if (Animator* a = animator.Get()) a->Play("Launch", 0.0f);
}

void NukeActivate::ActivateNuke() {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    GameObject* object = pool ? pool->GetPooledObject("NukeBomb") : nullptr;
    NukeBomb* bomb = object ? object->GetComponent<NukeBomb>() : nullptr;
    // An object without a NukeBomb component is treated like an empty pool.
    if (!bomb) {
        Log::Warning("PowerUp", "no pooled 'NukeBomb'; the launch sends nothing");
        return;
    }
    // Setup also places the bomb and activates it, so nothing more is needed here.
    bomb->Setup(kBombDamage);
}

void NukeActivate::Hide() {
    GetGameObject().SetActive(false);
}

void NukeActivate::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["lastSound"] = _lastSound;
}

}  // namespace dusk::game
