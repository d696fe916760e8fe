/*
 * Stops each zombie that enters the trigger and moves the listed living ones upward every frame.
 * Leaving the trigger or disabling the turbine gives them their movement back.
 */
#include "game/Powerups/WindTurbine.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Characters/Enemy.h"
#include "game/Powerups/TriggerEnemy.h"

namespace dusk::game {

void WindTurbine::Show() {
    GetGameObject().SetActive(true);
}

void WindTurbine::Close() {
    if (Animator* a = animator.Get()) a->SetTrigger("Close");
}

void WindTurbine::Hide() {
    GetGameObject().SetActive(false);
}

void WindTurbine::OnTriggerEnter2D(Collider2D& other) {
    Enemy* e = TriggerEnemy(other);
    if (!e) return;
    _enemies.emplace_back(e);
    e->DisableMove();
}

void WindTurbine::OnTriggerExit2D(Collider2D& other) {
    Enemy* e = TriggerEnemy(other);
    if (!e) return;
    auto it = std::find_if(_enemies.begin(), _enemies.end(),
                           [e](const Ref<Enemy>& r) { return r.Get() == e; });
    // Only a listed zombie gets its movement back, so an exit that arrives after OnDisable has
    // emptied the list changes nothing.
    if (it == _enemies.end()) return;
    _enemies.erase(it);
    e->EnableMove(false);
}

void WindTurbine::Update() {
    // Worked out once per frame, as the lift is the same for all: force 0.1 at dt 0.02 gives 0.002
    // units.
    const float lift = force * Time::DeltaTime();
    for (const Ref<Enemy>& ref : _enemies) {
        Enemy* e = ref.Get();
        // A dead zombie is no longer lifted but stays listed until it exits or the turbine is
        // disabled.
        if (!e || !e->IsAlive()) continue;
        Transform& t = e->GetTransform();
        const Vector3 at = t.Position();
        t.SetPosition({at.x, at.y + lift, at.z});
    }
}

void WindTurbine::OnDisable() {
    for (const Ref<Enemy>& ref : _enemies)
        if (Enemy* e = ref.Get()) e->EnableMove(false);
    _enemies.clear();
}

}  // namespace dusk::game
