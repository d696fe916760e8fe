/*
 * Places zombies around the town and answers which of them are alive, near a point or behind a
 * collider. The spawn methods all end in Place, which takes an object from the pool, positions it,
 * starts its new life and records it in _enemies. An entry stays there while its zombie rests in
 * the pool, and the collider map has to change together with that list. Several searches share the
 * buffer _scratch, so its content lasts only until the next of them runs.
 */
#include "game/Characters/EnemyManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/Indicators/CriticalIndicator.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/EnemyData.h"
#include "game/Data/SaveData.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/ObjectPoolManager.h"

namespace dusk::game {

namespace {
// Radius around a candidate within which zombies count as its nuke group.
constexpr float kNukeGroupRange = 2.0f;
}  // namespace

void EnemyManager::Awake() {
    SetupSingleton(this, Instance, false);
    _enemies.reserve(256);
    _enemiesColliders.reserve(256);
}

void EnemyManager::Start() {
    // A manager that is not the registered instance builds no labels.
    if (Instance.Get() != this) return;
    MakeCriticalLabels();
}

// Builds the labels ahead of time so that a critical hit can usually reuse one. The loop counts
// what the list already holds, so a repeated call adds nothing once it is full.
void EnemyManager::MakeCriticalLabels() {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    if (!pool || !prefabCriticalIndicator) return;
    _criticalLabels.reserve(kCriticalLabels);
    const ObjectPoolItem item{prefabCriticalIndicator, enemyContainer, 0};
    while (static_cast<int>(_criticalLabels.size()) < kCriticalLabels) {
        CriticalIndicator* label = pool->AddObject(item).GetComponent<CriticalIndicator>();
        if (!label) {
            Log::Warning("Enemy", "the critical-hit template has no indicator; none is shown");
            // Every label comes from the same template, so one failure ends the attempt. The empty
            // list sends SetupCriticalIndicator straight to the pool.
            _criticalLabels.clear();
            return;
        }
        _criticalLabels.emplace_back(label);
    }
}

// The first record with the id wins; null means no table or no such id. The pointer leads into the
// table itself, so it is good only while the records stay where they are.
const EnemyData* EnemyManager::FindData(int enemyId) {
    const std::vector<EnemyData>* records = CurrentData::Table(&GameData::enemies);
    if (!records) return nullptr;
    for (const EnemyData& data : *records)
        if (data.id == enemyId) return &data;
    return nullptr;
}

Enemy* EnemyManager::SpawnEnemy(int enemyId, float angle, EnemyBehavior behavior) {
    const EnemyData* data = FindData(enemyId);
    if (!data) return nullptr;
    const Vector3 ring = GetDirectionPosition(angle);
    const SaveData* save = CurrentData::Save();
    // Moves the point up to 0.25 off the ring so that zombies sharing an angle don't stack
    // exactly. Without a save the wave counts as 0.
    return Place(*data, GetSpawnPosition(ring, -0.25f, 0.25f), save ? save->wave : 0, behavior);
}

Enemy* EnemyManager::SpawnEnemyAt(int enemyId, Vector3 position, int wave, EnemyBehavior behavior) {
    const EnemyData* data = FindData(enemyId);
    return data ? Place(*data, position, wave, behavior) : nullptr;
}

Enemy* EnemyManager::SpawnEnemyAt(const EnemyData& data, Vector3 position, int wave,
                                  EnemyBehavior behavior) {
    return Place(data, position, wave, behavior);
}

// The angle is in degrees, measured from the positive y axis towards positive x: 0 gives (0, 1)
// and 90 gives (1, 0). The radius is drawn beyond the building distance, so a distance of 5 with a
// settings range of 1 to 2 lands between 6 and 7 from the town centre.
Vector3 EnemyManager::GetDirectionPosition(float angle) const {
    const WaveManager* waves = WaveManager::Instance.Get();
    const float d = waves ? waves->BuildingDistance() : 0.0f;
    const SettingsData defaults;
    const SettingsData* settings = CurrentData::Settings();
    if (!settings) settings = &defaults;
    const float r =
        Random::Range(d + settings->spawnEnemiesRangeMin, d + settings->spawnEnemiesRangeMax);
    const BuildingManager* town = BuildingManager::Instance.Get();
    const Vector3 c = town ? town->GetTownCenter(true) : Vector3{};
    const float theta = angle * std::numbers::pi_v<float> / 180.0f;
    return c + Vector3{std::sin(theta), std::cos(theta), 0.0f} * r;
}

// A negative rho lands on the opposite side of the centre: phi 0 with rho -0.25 gives the offset
// (0, -0.25).
Vector3 EnemyManager::GetSpawnPosition(Vector3 center, float min, float max) {
    const float phi = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float rho = Random::Range(min, max);
    return center + Vector3{std::sin(phi), std::cos(phi), 0.0f} * rho;
}

// Registers a template with the pool on its first use; _pooled spares later calls the search
// through the pool's items. Templates are told apart by address but requested by name.
GameObject* EnemyManager::TakeFromPool(const Template& what) {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    if (!pool) return nullptr;
    if (std::find(_pooled.begin(), _pooled.end(), &what) == _pooled.end()) {
        _pooled.push_back(&what);
        bool known = false;
        for (const ObjectPoolItem& item : pool->itemsToPool) known |= item.objectToPool == &what;
        if (!known) pool->itemsToPool.push_back({&what, enemyContainer, 0});
    }
    return pool->GetPooledObject(what.name);
}

GameObject* EnemyManager::TakeZombie(const Template& what) {
    // A zombie of one kind cannot come back as another, and the kinds of the waves shift:
    // without this every kind's pool would grow to its own busiest moment. Resting zombies
    // of other kinds are kept while the whole stays within the most ever in use at once.
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    if (pool && !pool->HasFree(what.name)) {
        int inUse = 0, held = 0;
        for (const Ref<Enemy>& ref : _enemies) {
            if (const Enemy* e = ref.Get()) {
                ++held;
                inUse += e->GetGameObject().ActiveInHierarchy();
            }
        }
        // The extra one is the zombie about to be taken. With 10 held, 4 in use and a peak of 10,
        // the peak stays 10 and 11 would be held, so one resting zombie goes. With all 10 in use
        // the peak rises to 11 and none goes.
        _mostInUse = std::max(_mostInUse, inUse + 1);
        if (held + 1 > _mostInUse) DiscardRestingZombie(what, *pool);
    }
    return TakeFromPool(what);
}

// Removes at most one inactive zombie of another kind, and none if there is no such zombie.
void EnemyManager::DiscardRestingZombie(const Template& kept, ObjectPoolManager& pool) {
    for (Ref<Enemy>& slot : _enemies) {
        Enemy* e = slot.Get();
        if (!e || e->GetGameObject().ActiveInHierarchy() || e->GetGameObject().Name() == kept.name)
            continue;
        // The map is keyed by raw address, so the entry must go before the object does. A later
        // collider at the same address would otherwise find the old entry, which emplace does not
        // replace.
        if (const Collider2D* shape = e->GetComponent<Collider2D>()) _enemiesColliders.erase(shape);
        slot.Reset();
        pool.Discard(e->GetGameObject());
        return;
    }
}

Enemy* EnemyManager::Place(const EnemyData& data, Vector3 position, int wave,
                           EnemyBehavior behavior) {
    // The record's prefab is an index into enemyPrefab: with 3 templates, 0 to 2 are valid,
    // provided the slot is filled.
    if (data.prefab < 0 || data.prefab >= static_cast<int>(enemyPrefab.size()) ||
        !enemyPrefab[data.prefab]) {
        // Warns once per enemy id, since a wave may ask for the same bad record many times.
        if (std::find(_badPrefabIds.begin(), _badPrefabIds.end(), data.id) == _badPrefabIds.end()) {
            _badPrefabIds.push_back(data.id);
            Log::Warning("Enemy", "enemy {} names template {}, there are {}; it spawns nothing",
                         data.id, data.prefab, enemyPrefab.size());
        }
        return nullptr;
    }
    GameObject* object = TakeZombie(*enemyPrefab[data.prefab]);
    Enemy* enemy = object ? object->GetComponent<Enemy>() : nullptr;
    if (!enemy) return nullptr;
    // Position and scale come before Setup because Setup activates the object, which would
    // otherwise start its life where the previous one ended.
    object->transform.SetPosition(position);
    // One draw serves all three axes, which keeps the proportions.
    const float s = Random::Range(data.sizeMin, data.sizeMax);
    object->transform.SetLocalScale({s, s, s});
    enemy->Setup(data, data.group, behavior, wave);
    // A reused object is already listed; a second entry would make the counts and range searches
    // see it twice.
    const bool known = std::any_of(_enemies.begin(), _enemies.end(),
                                   [enemy](const Ref<Enemy>& e) { return e == enemy; });
    if (!known) {
        // A discarded zombie's place is taken first, so the list stays as long as the pool.
        const auto hole =
            std::find_if(_enemies.begin(), _enemies.end(), [](const Ref<Enemy>& e) { return !e; });
        if (hole != _enemies.end())
            *hole = enemy;
        else
            _enemies.emplace_back(enemy);
        if (const Collider2D* shape = object->GetComponent<Collider2D>())
            _enemiesColliders.emplace(shape, enemy);
    }
    return enemy;
}

// A zombie still playing its death is active but has no health left, so it is not counted.
int EnemyManager::AliveEnemies() const {
    int alive = 0;
    for (const Ref<Enemy>& ref : _enemies)
        if (const Enemy* e = ref.Get(); e && e->GetGameObject().ActiveInHierarchy() && e->IsAlive())
            ++alive;
    return alive;
}

// Clears out first, so callers can reuse one buffer. A zombie at exactly the range is left out.
void EnemyManager::GetEnemiesInRange(Vector3 point, float range, bool excludeNuked,
                                     std::vector<Enemy*>& out) const {
    out.clear();
    for (const Ref<Enemy>& ref : _enemies) {
        Enemy* e = ref.Get();
        if (!e || (excludeNuked && e->nuked)) continue;
        if (Vector3::PlanarDistance(e->GetTransform().Position(), point) < range) out.push_back(e);
    }
}

void EnemyManager::GetEnemiesInRange(Vector3 point, float range, EnemyMovement movement,
                                     std::vector<Enemy*>& out) const {
    out.clear();
    for (const Ref<Enemy>& ref : _enemies) {
        Enemy* e = ref.Get();
        if (!e || e->enemyMovement != movement) continue;
        if (Vector3::PlanarDistance(e->GetTransform().Position(), point) < range) out.push_back(e);
    }
}

std::vector<Enemy*> EnemyManager::GetEnemiesInRange(Vector3 point, float range,
                                                    bool excludeNuked) const {
    std::vector<Enemy*> out;
    GetEnemiesInRange(point, range, excludeNuked, out);
    return out;
}

// Null for a collider that belongs to no recorded zombie.
Enemy* EnemyManager::GetEnemyByCollider(const Collider2D* collider) const {
    auto it = _enemiesColliders.find(collider);
    return it == _enemiesColliders.end() ? nullptr : it->second.Get();
}

// With checkFrozen an unfrozen zombie is preferred, not required: if 2 of 3 are frozen the third
// is chosen, and if all 3 are frozen any of them may be.
Enemy* EnemyManager::FindRandomEnemy(bool checkFrozen) const {
    auto pick = [this](bool skipFrozen) -> Enemy* {
        _scratch.clear();
        for (const Ref<Enemy>& ref : _enemies) {
            Enemy* e = ref.Get();
            if (!e || !e->GetGameObject().ActiveInHierarchy() || !e->IsAlive()) continue;
            if (skipFrozen && e->frozen) continue;
            _scratch.push_back(e);
        }
        if (_scratch.empty()) return nullptr;
        return _scratch[Random::Range(0, static_cast<int>(_scratch.size()))];
    };
    if (checkFrozen)
        if (Enemy* e = pick(true)) return e;
    return pick(false);
}

// Picks the living zombie with the largest group of not yet nuked zombies around it and marks that
// group, so the next call looks for another one. Returns null once every living zombie is marked.
// Each candidate scans the whole list, so the cost grows with the square of its length.
Enemy* EnemyManager::FindNukeTargetEnemy() {
    Enemy* kept = nullptr;
    size_t keptCount = 0;
    for (const Ref<Enemy>& ref : _enemies) {
        Enemy* candidate = ref.Get();
        if (!candidate || !candidate->GetGameObject().ActiveInHierarchy() ||
            !candidate->IsAlive() || candidate->nuked)
            continue;
        GetEnemiesInRange(candidate->GetTransform().Position(), kNukeGroupRange, true, _scratch);
        // Only a strictly larger group replaces the kept one: the first placed wins ties.
        if (!kept || _scratch.size() > keptCount) {
            kept = candidate;
            keptCount = _scratch.size();
        }
    }
    if (!kept) return nullptr;
    // By now _scratch holds the group of the last candidate examined, so the kept one's group is
    // gathered again. It includes the kept zombie itself, at distance 0.
    GetEnemiesInRange(kept->GetTransform().Position(), kNukeGroupRange, true, _scratch);
    for (Enemy* e : _scratch) e->nuked = true;
    return kept;
}

void EnemyManager::ResetNukingStatus() {
    for (const Ref<Enemy>& ref : _enemies)
        if (Enemy* e = ref.Get()) e->nuked = false;
}

// The entries stay listed, so the pooled objects can be placed again later.
void EnemyManager::DisableAllEnemies() {
    for (const Ref<Enemy>& ref : _enemies)
        if (Enemy* e = ref.Get()) e->GetGameObject().SetActive(false);
}

// Uses the first label that is not showing. When all are busy the pool supplies another, so the
// prepared number is no upper limit.
void EnemyManager::SetupCriticalIndicator(Vector3 position) {
    if (!prefabCriticalIndicator) return;
    for (const Ref<CriticalIndicator>& ref : _criticalLabels)
        if (CriticalIndicator* label = ref.Get(); label && !label->GetGameObject().ActiveSelf()) {
            label->Setup(position);
            return;
        }
    GameObject* object = TakeFromPool(*prefabCriticalIndicator);
    if (CriticalIndicator* indicator = object ? object->GetComponent<CriticalIndicator>() : nullptr)
        indicator->Setup(position);
}

void EnemyManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    // Counts list entries, including resting zombies and slots left empty by a discard.
    out["placed"] = _enemies.size();
    out["alive"] = AliveEnemies();
    out["templates"] = enemyPrefab.size();
    out["hasFinalTarget"] = static_cast<bool>(finalTarget);
}

}  // namespace dusk::game
