/*
 * Takes health away while a wave is active and turns the first drop to zero or below into one
 * death event; without a WaveManager, hits are ignored.
 */
#include "game/Targetable.h"

#include <nlohmann/json.hpp>

#include "game/Characters/WaveManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"

namespace dusk::game {

void Targetable::Hit(float damage, Enemy* /*attacker*/) {
    if (_died) return;
    if (!WaveManager::Instance || !WaveManager::Instance->IsWaveActive()) return;
    _health -= damage;
    if (_health <= 0.0f) Die();
}

void Targetable::Die() {
    if (_died) return;
    // Set before the event, so a listener already sees the object as dead and a nested Die()
    // returns.
    _died = true;
    EventBroker::ExecuteEvent(Events::TargetDied);
}

void Targetable::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["health"] = _health;
    out["maxHealth"] = _maxHealth;
    out["died"] = _died;
}

}  // namespace dusk::game
