/*
 * Throws bottles from a wall at random intervals while it is shown. The trigger callbacks keep a
 * list of the ground enemies in range, and each turn of the loop picks a target from it or, by
 * chance, throws away from the town. Bottles come from the pool and are aimed at a point, so they
 * don't follow the enemy.
 */
#include "game/Powerups/MolotovkaRange.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Characters/Enemy.h"
#include "game/Data/CurrentData.h"
#include "game/Data/GameData.h"
#include "game/Data/PowerUpData.h"
#include "game/Data/SettingsData.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Powerups/Molotov.h"
#include "game/Powerups/TriggerEnemy.h"

namespace dusk::game {

namespace {
const SettingsData& Settings() {
    // Default settings stand in while no document is loaded, so callers need no null test.
    static const SettingsData defaults;
    const SettingsData* s = CurrentData::Settings();
    return s ? *s : defaults;
}

float MolotovValue() {
    if (auto* list = CurrentData::Table(&GameData::powerUps))
        for (PowerUpData& p : *list)
            if (p.id == "molotov") return p.GetValue();
    return 0.0f;
}

Molotov* TakeMolotov() {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    GameObject* object = pool ? pool->GetPooledObject("Molotov") : nullptr;
    Molotov* m = object ? object->GetComponent<Molotov>() : nullptr;
    if (!m) Log::Warning("PowerUp", "no pooled 'Molotov'; the wall throws nothing");
    return m;
}
}  // namespace

void MolotovkaRange::Awake() {
    _enemies.reserve(16);
}

void MolotovkaRange::Show() {
    if (CircleCollider2D* c = circleCollider.Get()) c->radius = Settings().maxMolotovThrowDistance;
    // Emptied before the object is activated, so enemies noted in an earlier showing don't count
    // as in range.
    _enemies.clear();
    GetGameObject().SetActive(true);
    _damage = MolotovValue();
    StartRoutine(ThrowLoop());
}

void MolotovkaRange::Hide() {
    GetGameObject().SetActive(false);
    _enemies.clear();
}

void MolotovkaRange::OnTriggerEnter2D(Collider2D& other) {
    Enemy* e = TriggerEnemy(other);
    // Flyers are kept out here, so ChooseTarget needn't test for them.
    if (!e || e->enemyMovement == EnemyMovement::Air) return;
    _enemies.emplace_back(e);
}

void MolotovkaRange::OnTriggerExit2D(Collider2D& other) {
    Enemy* e = TriggerEnemy(other);
    if (!e) return;
    auto it = std::find_if(_enemies.begin(), _enemies.end(),
                           [e](const Ref<Enemy>& r) { return r.Get() == e; });
    if (it != _enemies.end()) _enemies.erase(it);
}

Enemy* MolotovkaRange::ChooseTarget() const {
    const BuildingManager* town = BuildingManager::Instance.Get();
    const float minimum = Settings().minMolotovThrowDistance;
    // Takes the first acceptable enemy in order of entry, not the nearest. The references may have
    // gone empty or dead since then, so both are tested.
    for (const Ref<Enemy>& ref : _enemies) {
        Enemy* e = ref.Get();
        if (!e || !e->IsAlive()) continue;
        const Vector3 at = e->GetTransform().Position();
        const Building* closest = town ? town->FindClosestBuilding(at, true) : nullptr;
        // The distance runs from the enemy to its nearest building, not to this wall. With a
        // minimum of 2, an enemy 1.5 from a building is passed over; with no building at all, any
        // living one will do.
        if (!closest || Vector3::PlanarDistance(at, closest->GetTransform().Position()) >= minimum)
            return e;
    }
    return nullptr;
}

bool MolotovkaRange::ThrowOnce() {
    const Vector3 from = GetTransform().Position();
    if (Enemy* target = ChooseTarget()) {
        Molotov* m = TakeMolotov();
        // An empty pool ends the turn; it doesn't fall through to the random throw.
        if (!m) return false;
        m->Init(target->GetTransform().Position(), _damage, 1.0f, from.XY());
        return true;
    }
    // The roll must exceed 1 minus the chance: a chance of 0.25 would need more than 0.75.
    if (Random::Range(0.0f, 1.0f) <= 1.0f - kAwayChance) return false;
    const SettingsData& s = Settings();
    const float d = Random::Range(s.minMolotovThrowDistance, s.maxMolotovThrowDistance);
    const BuildingManager* town = BuildingManager::Instance.Get();
    const Vector3 centre = town ? town->GetTownCenter(true) : Vector3{};
    Vector3 towards{centre.x - from.x, centre.y - from.y, 0.0f};
    const float length = towards.Magnitude();
    // A wall at the very centre has no direction to speak of; skipping the division avoids
    // dividing by zero.
    if (length > 0.00001f) towards = {towards.x / length, towards.y / length, 0.0f};
    Molotov* m = TakeMolotov();
    if (!m) return false;
    // Subtracting the direction leads outwards: from (3, 0) with the centre at (0, 0) and d = 2,
    // the direction is (-1, 0) and the bottle goes to (5, 0).
    m->Init(Vector3{from.x - d * towards.x, from.y - d * towards.y, 0.0f}, MolotovValue(), 1.0f,
            from.XY());
    return true;
}

Routine MolotovkaRange::ThrowLoop() {
    while (true) {
        // Fetched anew each turn, so changed wait times apply from the next wait.
        const SettingsData& s = Settings();
        co_await WaitForSeconds{Random::Range(s.minMolotovWaitTime, s.maxMolotovWaitTime)};
        ThrowOnce();
    }
}

}  // namespace dusk::game
