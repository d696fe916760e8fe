/*
 * Prepares a world for zombies and then places the managers that spawn them. Asset folders and
 * tree tasks are set before the templates are registered, and the enemy manager takes its template
 * pointers from the registry last, so the lookups find them.
 */
#include "game/Scenes/EnemySetup.h"

#include "engine/animation/AnimatorService.h"
#include "engine/behaviour/BehaviorTreeLibrary.h"
#include "engine/core/World.h"
#include "engine/graphics/TextureCache.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/Tasks/EnemyTasks.h"
#include "game/Characters/WaveManager.h"
#include "game/Scenes/EnemyTemplates.h"

namespace dusk::game {

void RegisterEnemies(World& world) {
    BehaviorTreeLibrary& trees = BehaviorTreeLibrary::Of(world);
    // A root chosen earlier is kept, whereas the animator's root below is set on each call.
    if (trees.AssetRoot().empty()) trees.SetAssetRoot(TextureCache::DefaultAssetsRoot());
    AnimatorService::Of(world).SetAssetRoot(TextureCache::DefaultAssetsRoot());
    RegisterEnemyTasks(trees.Registry());
    // The first name stands for the whole set, as the templates are registered together.
    if (!world.Templates().Find(EnemyTemplateNames().front()))
        RegisterEnemyTemplates(world.Templates());
}

void AddEnemies(World& world) {
    RegisterEnemies(world);
    GameObject& managerObject = world.CreateObject("EnemyManager");
    GameObject& container = world.CreateObject("Enemies");
    auto& manager = managerObject.AddComponent<EnemyManager>();
    manager.enemyContainer = &container;
    // The position in this list is the prefab index, so the order of the names must be kept.
    for (const std::string& name : EnemyTemplateNames())
        manager.enemyPrefab.push_back(world.Templates().Find(name));
    manager.prefabProjectile = world.Templates().Find(kProjectileTemplate);
    manager.prefabCriticalIndicator = world.Templates().Find(kCriticalTemplate);
    world.CreateObject("WaveManager").AddComponent<WaveManager>();
}

}  // namespace dusk::game
