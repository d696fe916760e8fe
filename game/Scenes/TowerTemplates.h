#pragma once
// The scene data of towers and their shots: the level looks, range and focus
// marker a tower template carries, the shot and effect templates, and the
// pools that hold them.
namespace dusk {
class GameObject;
class TemplateRegistry;
class World;
}  // namespace dusk

namespace dusk::game {

class ObjectPoolManager;
class Tower;

/// Adds the nine level looks under `active`, the range object and the focus marker.
void BuildTowerParts(GameObject& root, Tower& tower, GameObject& active);
/// Registers "Bullet1".."Bullet3", "Bomb", "BulletProjectile" and the three effects.
void RegisterShotTemplates(TemplateRegistry& templates);
/// Adds the shots and effects to the pool (before its first frame) under `container`.
void AddShotPools(ObjectPoolManager& pool, GameObject& container);
/// The effect manager on its own object, and the shots and effects in `pool`.
void AddTowerEffects(World& world, ObjectPoolManager& pool);
/// Pool name of the bullet a tower level fires.
const char* BulletForLevel(int level);

}  // namespace dusk::game
