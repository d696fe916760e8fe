/*
 * Turns a request for a muzzle flash, hit spark or explosion into one pooled object that is
 * placed, turned, sized and switched on. The three effect calls differ in pool name, angle and
 * size and share Show for the rest. Only the flash depends on the settings, whose switch is copied
 * at Awake and again on each data load.
 */
#include "game/Managers/EffectManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/Bullets/PooledEffect.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/ObjectPoolManager.h"

namespace dusk::game {

EffectManager::EffectManager() {
    Listen(*this, Events::DataLoaded, &EffectManager::OnDataLoaded);
}

void EffectManager::Awake() {
    if (!SetupSingleton(this, Instance, false)) return;
    // Data loaded before this object existed raised its event without it, so the switch is also
    // read here.
    OnDataLoaded();
}

void EffectManager::OnDataLoaded() {
    // Before a document is in force the flash shows, as the shipped settings have it.
    if (const SettingsData* settings = CurrentData::Settings()) _showFlash = settings->showPewTower;
}

void EffectManager::MuzzleFlash(Vector3 at, float degrees) {
    if (BoomMaterial().empty()) return;
    Show(kMuzzleFlash, at, degrees, 1.0f);
}

void EffectManager::HitSpark(Vector3 at) {
    Show(kHitSpark, at, 0.0f, 1.0f);
}

void EffectManager::Explosion(Vector3 at, float radius) {
    // A radius of 2.5 gives size 2.5; zero, a negative or NaN falls back to 1.
    Show(kExplosion, at, 0.0f, radius > 0.0f ? radius : 1.0f);
}

void EffectManager::Show(const std::string& name, Vector3 at, float degrees, float size) {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    GameObject* effect = pool ? pool->GetPooledObject(name) : nullptr;
    if (!effect) return;  // a scene without that effect shows nothing
    // Placed, turned and sized before it is switched on, so a reused object does not come up where
    // it was last shown.
    effect->transform.SetPosition(at);
    effect->transform.SetRotation(degrees);
    if (auto* timing = effect->GetComponent<PooledEffect>()) timing->size = size;
    effect->SetActive(true);
    ++_played;
}

void EffectManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["showFlash"] = _showFlash;
    out["played"] = _played;
}

}  // namespace dusk::game
