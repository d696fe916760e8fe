#pragma once
// The owner of the enemy bookkeeping of a running game: turns an enemy id and a
// compass angle into a zombie placed on a ring around the town, keeps every
// zombie it has placed and the map from their collision shapes to them, and
// answers the questions towers and power-ups ask about zombies. It also holds
// the final point the zombies head for and places the critical-hit labels. A
// scene singleton of the game scene; the zombies themselves belong to the pool.
#include <nlohmann/json_fwd.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Vector3.h"
#include "game/Characters/EnemyHooks.h"
#include "game/Characters/EnemyKinds.h"

namespace dusk {
class Collider2D;
}

namespace dusk::game {

class CriticalIndicator;
class Enemy;
class ObjectPoolManager;
struct EnemyData;

class EnemyManager : public Component {
public:
    static inline Ref<EnemyManager> Instance;
    /// Critical-hit labels made at start. A label shows for 5 s, and the battle at the
    /// configuration's limits kills at most 8 zombies critically in that time; the pool
    /// grows past these when more are needed.
    static constexpr int kCriticalLabels = 24;

    /// The zombie templates; EnemyData::prefab indexes this list.
    std::vector<const Template*> enemyPrefab;
    const Template* prefabCriticalIndicator = nullptr;
    /// The jet man's shot ("ProjectileJetPack").
    const Template* prefabProjectile = nullptr;
    /// Parent of the pooled zombies and labels; none = the scene root.
    Ref<GameObject> enemyContainer;
    /// Where zombies go when nothing else is chosen (written before each wave).
    Ref<GameObject> finalTarget;
    /// Loot, for the part that shows it.
    EnemyHooks hooks;

    /// A zombie of record `enemyId` on the ring at `angle` degrees (0 above the town,
    /// 90 to its right), set up for the current wave; none for an unknown id or template.
    Enemy* SpawnEnemy(int enemyId, float angle, EnemyBehavior behavior);
    /// The same at a given map point and wave, outside any ring (tools).
    Enemy* SpawnEnemyAt(int enemyId, Vector3 position, int wave, EnemyBehavior behavior);
    /// A zombie of `data` (a record that outlives it) at a map point, set up for `wave`.
    Enemy* SpawnEnemyAt(const EnemyData& data, Vector3 position, int wave, EnemyBehavior behavior);
    /// Ring point for `angle` at the wave's building distance, before the jitter.
    Vector3 GetDirectionPosition(float angle) const;
    /// A point drawn at up to |max| from `center` in a random direction.
    static Vector3 GetSpawnPosition(Vector3 center, float min, float max);

    /// Zombies whose object is active with health above 0.
    int AliveEnemies() const;
    /// Zombies strictly within `range` (planar) of `point`; alive or not.
    void GetEnemiesInRange(Vector3 point, float range, bool excludeNuked,
                           std::vector<Enemy*>& out) const;
    void GetEnemiesInRange(Vector3 point, float range, EnemyMovement movement,
                           std::vector<Enemy*>& out) const;
    std::vector<Enemy*> GetEnemiesInRange(Vector3 point, float range, bool excludeNuked) const;
    Enemy* GetEnemyByCollider(const Collider2D* collider) const;
    Enemy* FindRandomEnemy(bool checkFrozen) const;
    /// The living, unmarked zombie with most unmarked zombies within 2; marks them.
    Enemy* FindNukeTargetEnemy();
    void ResetNukingStatus();
    /// Hides every zombie (game over).
    void DisableAllEnemies();
    void SetupCriticalIndicator(Vector3 position);

    /// A free pooled copy of `what` (the pool learns the template on first use); inactive.
    GameObject* TakeFromPool(const Template& what);

    /// Every zombie in the pool, in order of first placement; a discarded zombie's place
    /// reads as none until the next new zombie takes it.
    const std::vector<Ref<Enemy>>& Enemies() const { return _enemies; }
    /// The record of `enemyId`, or nullptr.
    static const EnemyData* FindData(int enemyId);

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    /// Makes the critical-hit labels a battle needs, so showing one allocates nothing.
    void Start() override;

private:
    /// A free pooled zombie of `what`; when there is none and a new one would make the
    /// zombies outnumber the most ever in use at once, a resting one of another kind is
    /// discarded first.
    GameObject* TakeZombie(const Template& what);
    void DiscardRestingZombie(const Template& kept, ObjectPoolManager& pool);
    Enemy* Place(const EnemyData& data, Vector3 position, int wave, EnemyBehavior behavior);

    std::vector<Ref<Enemy>> _enemies;
    std::unordered_map<const Collider2D*, Ref<Enemy>> _enemiesColliders;
    void MakeCriticalLabels();
    std::vector<Ref<CriticalIndicator>> _criticalLabels;  // made at start, used first
    std::vector<const Template*> _pooled;                 // templates already given to the pool
    mutable std::vector<Enemy*> _scratch;
    int _mostInUse = 0;              // zombies active at once, at most so far
    std::vector<int> _badPrefabIds;  // records already reported for a missing template
};

}  // namespace dusk::game
