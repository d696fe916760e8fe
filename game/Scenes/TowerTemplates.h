#pragma once
// The scene data of towers: the level looks, range and focus marker a tower
// template carries, and the pools that hold their shots and effects.
namespace dusk {
class GameObject;
class World;
}  // namespace dusk

namespace dusk::game {

class ObjectPoolManager;
class Tower;

/// Adds the nine level looks under `active`, the range object and the focus marker.
void BuildTowerParts(GameObject& root, Tower& tower, GameObject& active);
/// Adds the shots and effects to the pool (before its first frame) under `container`.
void AddShotPools(ObjectPoolManager& pool, GameObject& container);
/// The effect manager on its own object, and the shots and effects in `pool`.
void AddTowerEffects(World& world, ObjectPoolManager& pool);
/// Pool name of the bullet a tower level fires.
const char* BulletForLevel(int level);

}  // namespace dusk::game
