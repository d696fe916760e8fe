#include "game/Scenes/TownsfolkSetup.h"

#include "engine/animation/AnimatorService.h"
#include "engine/behaviour/BehaviorTreeLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/graphics/TextureCache.h"
#include "game/Characters/Tasks/TownsfolkTasks.h"
#include "game/Characters/WorkerManager.h"
#include "game/Managers/LootManager.h"
#include "game/Scenes/TownsfolkTemplates.h"

namespace dusk::game {

namespace {
// Where the workers wait between jobs and where they stand at the start: beside the
// town square, clear of the spot grid's centre.
constexpr Vector3 kIdleSpot{1.6f, -2.9f, 0.0f};
constexpr Vector3 kWorkerStarts[] = {{1.3f, -2.8f, 0.0f}, {1.9f, -3.0f, 0.0f}};
}  // namespace

void RegisterTownsfolk(World& world) {
    BehaviorTreeLibrary& trees = BehaviorTreeLibrary::Of(world);
    if (trees.AssetRoot().empty()) trees.SetAssetRoot(TextureCache::DefaultAssetsRoot());
    AnimatorService::Of(world).SetAssetRoot(TextureCache::DefaultAssetsRoot());
    RegisterTownsfolkTasks(trees.Registry());
    RegisterTownsfolkTemplates(world.Templates());
}

void AddTownsfolk(World& world) {
    RegisterTownsfolk(world);
    GameObject& lootObject = world.CreateObject("LootManager");
    GameObject& lootContainer = world.CreateObject("Loot");
    auto& loot = lootObject.AddComponent<LootManager>();
    loot.bagTemplate = world.Templates().Find(kLootBagTemplate);
    loot.coinIndicatorTemplate = world.Templates().Find(kCoinIndicatorTemplate);
    loot.container = &lootContainer;
    GameObject& idle = world.CreateObject("WorkerIdleSpot");
    idle.transform.SetPosition(kIdleSpot);
    // The scene's managers wake only once the whole scene is built, so the worker
    // manager's instance is not set yet: reach it through its object.
    GameObject* managerObject = world.Find("WorkerManager");
    if (WorkerManager* workers =
            managerObject ? managerObject->GetComponent<WorkerManager>() : nullptr)
        workers->spotIdle = &idle;
    else
        Log::Warning("Town", "no worker manager; workers have no idle spot to go to");
    GameObject* container = world.Find("Farmers");
    for (const Vector3& at : kWorkerStarts)
        if (GameObject* worker = world.Instantiate(kWorkerTemplate, container))
            worker->transform.SetPosition(at);
}

}  // namespace dusk::game
