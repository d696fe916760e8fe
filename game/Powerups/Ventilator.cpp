/*
 * Holds and pushes the zombies that enter the fan's area. Show must come first, because entries
 * are ignored until it sets isFanEnabled. Each entry carries its own release countdown, started on
 * exit and run down in Update, which also moves the zombies. Close starts the closing animation,
 * whose "Hide" event switches the object off, and OnDisable then releases whoever is still listed.
 */
#include "game/Powerups/Ventilator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Buildings/Hut.h"
#include "game/Characters/Enemy.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Powerups/TriggerEnemy.h"

namespace dusk::game {

namespace {
constexpr int kClose = Animator::StringToHash("Close");
}

void Ventilator::Awake() {
    _enemies.reserve(32);
    if (Animator* a = animator.Get()) a->SetEventHandler("Hide", [this] { Hide(); });
}

void Ventilator::Show(PowerUpData* pud, float pushSpeed) {
    _pud = pud;
    _pushSpeed = pushSpeed;
    _enemies.clear();
    GetGameObject().SetActive(true);
    if (Animator* a = animator.Get()) a->SetBool(kClose, false);
    isFanEnabled = true;
    const SettingsData* settings = CurrentData::Settings();
    // Without settings the default of a fresh SettingsData applies, so the area still gets a
    // usable scale.
    const float range = settings ? settings->fanPushbackRange : SettingsData{}.fanPushbackRange;
    if (GameObject* area = pushArea.Get()) area->transform.SetLocalScale({range, range, 1.0f});
}

bool Ventilator::Lists(const Enemy& enemy) const {
    return std::any_of(_enemies.begin(), _enemies.end(),
                       [&](const Entry& e) { return e.enemy.Get() == &enemy; });
}

void Ventilator::OnTriggerEnter2D(Collider2D& other) {
    if (!isFanEnabled) return;
    Enemy* e = TriggerEnemy(other);
    if (!e) return;
    // A zombie is listed once at most: a second entry only cancels its pending release.
    for (Entry& entry : _enemies) {
        if (entry.enemy.Get() != e) continue;
        entry.releaseIn = -1.0f;  // back inside before its release: held on
        return;
    }
    _enemies.push_back({e, -1.0f});
    e->DisableMove();
    e->fanActive = this;
}

void Ventilator::OnTriggerExit2D(Collider2D& other) {
    Enemy* e = TriggerEnemy(other);
    if (!e) return;
    for (size_t i = 0; i < _enemies.size(); ++i) {
        if (_enemies[i].enemy.Get() != e) continue;
        const Hut* h = hut.Get();
        // The delay needs a running fan, since Update counts it down. With the hut gone or
        // inactive, or the fan closed or disabled, the zombie is let go at once.
        if (h && h->GetGameObject().ActiveInHierarchy() && isFanEnabled && Enabled())
            _enemies[i].releaseIn = kReleaseDelay;
        else
            Release(i);
        return;
    }
}

void Ventilator::Release(size_t index) {
    if (Enemy* e = _enemies[index].enemy.Get()) {
        e->EnableMove(true);
        // Another fan may have claimed the zombie since, so the mark is cleared only if it still
        // names this one.
        if (e->fanActive.Get() == this) e->fanActive.Reset();
    }
    _enemies.erase(_enemies.begin() + static_cast<std::ptrdiff_t>(index));
}

void Ventilator::Update() {
    const float dt = Time::DeltaTime();
    const Hut* h = hut.Get();
    const Vector3 from = h ? h->GetTransform().Position() : GetTransform().Position();
    // The index moves on only when the entry stays. After an erase or a Release the next entry
    // sits at i and the entry reference is no longer valid, hence each continue.
    for (size_t i = 0; i < _enemies.size();) {
        Entry& entry = _enemies[i];
        Enemy* e = entry.enemy.Get();
        if (!e) {
            _enemies.erase(_enemies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (entry.releaseIn >= 0.0f) {
            entry.releaseIn -= dt;
            if (entry.releaseIn <= 1e-5f) {
                Release(i);
                continue;
            }
        }
        // Zombies waiting for their release are pushed too: at speed 2 the 0.4 s delay carries one
        // about 0.8 units further.
        if (e->IsAlive()) {
            e->DisableMove();
            e->fanActive = this;
            Transform& t = e->GetTransform();
            const Vector3 at = t.Position();
            Vector3 away{at.x - from.x, at.y - from.y, 0.0f};
            const float length = away.Magnitude();
            if (length > 0.00001f) {
                // Dividing by the length makes the push independent of distance. At offset (3, 4),
                // speed 2 and dt 0.02, step is 0.04 / 5 = 0.008 and the move (0.024, 0.032), which
                // is 0.04 long. A zombie right on the hut has no direction and is skipped, which
                // avoids a division by zero.
                const float step = _pushSpeed * dt / length;
                t.SetPosition({at.x + away.x * step, at.y + away.y * step, at.z});
            }
        }
        ++i;
    }
}

void Ventilator::Close() {
    // A second Close does nothing. Once the flag is down, new entries are ignored and exits
    // release without delay.
    if (!isFanEnabled) return;
    for (Entry& entry : _enemies) {
        if (Enemy* e = entry.enemy.Get()) {
            e->EnableMove(true);
            if (e->fanActive.Get() == this) e->fanActive.Reset();
        }
    }
    if (Animator* a = animator.Get()) a->SetBool(kClose, true);
    isFanEnabled = false;
}

void Ventilator::Hide() {
    GetGameObject().SetActive(false);
}

// Releasing from the back keeps the remaining indices valid and shifts no entries.
void Ventilator::OnDisable() {
    // Nothing stays held by a fan that is gone.
    while (!_enemies.empty()) Release(_enemies.size() - 1);
    isFanEnabled = false;
}

void Ventilator::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["enabled"] = isFanEnabled;
    out["enemies"] = static_cast<int>(_enemies.size());
    out["pushSpeed"] = _pushSpeed;
}

}  // namespace dusk::game
