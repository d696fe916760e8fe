/*
 * Keeps a list of the ground zombies in the trigger at all times, even with no power-up running,
 * so that arming can raise the spikes at once under those already there. The activation event only
 * stores the damage and starts a short countdown; Update finishes it and sets the armed flag. From
 * then on entries and exits show and hide the spikes, and their animation calls back into
 * DamageEnemies.
 */
#include "game/Powerups/Spikes.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Characters/Enemy.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Powerups/PowerUp.h"
#include "game/Powerups/TriggerEnemy.h"

namespace dusk::game {

namespace {
constexpr const char* kId = "wall_spikes";
}

void Spikes::Awake() {
    enemies.reserve(16);
    Listen(*this, Events::PowerUpActivate, &Spikes::ActivatePowerUp);
    Listen(*this, Events::PowerUpDeactivate, &Spikes::DeactivatePowerUp);
    Show(false);
}

void Spikes::Show(bool shown) {
    if (GameObject* s = spikesObject.Get()) s->SetActive(shown);
}

void Spikes::OnTriggerEnter2D(Collider2D& other) {
    Enemy* e = TriggerEnemy(other);
    if (!e || e->enemyMovement == EnemyMovement::Air) return;
    enemies.emplace_back(e);
    if (_spikesPowerUpActive) Show(true);
}

void Spikes::OnTriggerExit2D(Collider2D& other) {
    // No check for flying zombies is needed here: they were never listed, so the search finds
    // nothing and returns.
    Enemy* e = TriggerEnemy(other);
    if (!e) return;
    auto it = std::find_if(enemies.begin(), enemies.end(),
                           [e](const Ref<Enemy>& r) { return r.Get() == e; });
    if (it == enemies.end()) return;
    enemies.erase(it);
    if (enemies.empty()) Show(false);
}

void Spikes::ActivatePowerUp(PowerUp* powerUp) {
    if (!powerUp || powerUp->id != kId) return;
    _damage = powerUp->value;
    // A draw of exactly 0 still counts as pending, since only values below 0 mean none; the next
    // Update then arms.
    _armIn = Random::Range(0.0f, kMaxArmDelay);
}

void Spikes::DeactivatePowerUp(PowerUp* powerUp) {
    if (!powerUp || powerUp->id != kId) return;
    Show(false);
    _spikesPowerUpActive = false;
    _armIn = -1.0f;
    _spikesFakeAttack = false;
}

void Spikes::DamageEnemies() {
    for (const Ref<Enemy>& ref : enemies)
        if (Enemy* e = ref.Get()) e->Hit(_damage, false);
}

void Spikes::Update() {
    const float dt = Time::DeltaTime();
    if (_armIn >= 0.0f) {
        _armIn -= dt;
        // The small tolerance ends the countdown when float rounding leaves a tiny rest instead of
        // 0.
        if (_armIn <= 1e-5f) {
            _armIn = -1.0f;
            _spikesPowerUpActive = true;
            if (!enemies.empty()) Show(true);
        }
    }
    // A flourish raises the spikes with nobody there. If a zombie has entered by its end, they
    // stay up for the real attack.
    if (_spikesFakeAttack) {
        _flourishLeft -= dt;
        if (_flourishLeft <= 1e-5f) {
            _spikesFakeAttack = false;
            if (enemies.empty()) Show(false);
        }
        return;
    }
    const GameObject* shown = spikesObject.Get();
    if (!_spikesPowerUpActive || (shown && shown->ActiveSelf())) return;
    // Counts only armed time with the spikes down, and carries over between activations. The first
    // even ceiling normally comes just past 1 s: 0.9 gives 1, 1.1 gives 2.
    time += dt;
    // One chance per spikes object: _lastRemaining is never set back.
    if (static_cast<int>(std::ceil(time)) % 2 == 0 && _lastRemaining != 0) {
        _lastRemaining = 0;
        if (Random::Range(0.0f, 1.0f) < kFlourishChance) {
            _spikesFakeAttack = true;
            _flourishLeft = kFlourishTime;
            Show(true);
        }
    }
}

void Spikes::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["armed"] = _spikesPowerUpActive;
    out["damage"] = _damage;
    out["enemies"] = static_cast<int>(enemies.size());
}

}  // namespace dusk::game
