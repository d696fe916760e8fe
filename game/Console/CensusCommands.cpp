/*
 * Adds a "census" console command that reports how many objects, listeners and list entries the
 * running game holds, so that two answers can be compared to find growth. The figures are read
 * afresh on each call from the world, the event broker, the services and the managers. A service
 * or manager that is absent leaves its keys out, so a missing key means no source, not a count of
 * zero.
 */
#include "game/Console/CensusCommands.h"

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Console.h"
#include "engine/core/World.h"
#include "engine/graphics/RenderService.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Managers/LootManager.h"
#include "game/Managers/ObjectPoolManager.h"

namespace dusk::game {

void CensusCommands::Register(Console& console, Application& app) {
    // The handler keeps a reference to the application, which must outlive the command. The world
    // is fetched inside it on each call, not held from registration.
    console.Register("census", "census", [&app](const Console::Args&, nlohmann::json& answer) {
        World& world = app.GetWorld();
        answer["objects"] = world.ObjectCount();
        answer["objectsCreated"] = world.ObjectsCreated();
        answer["routines"] = world.Routines().Count();
        answer["listeners"] = EventBroker::CountAllListeners();
        answer["events"] = EventBroker::CountEvents();
        if (PhysicsWorld* physics = world.GetService<PhysicsWorld>())
            answer["colliders"] = physics->ColliderCount();
        if (RenderService* render = world.GetService<RenderService>())
            answer["textures"] = render->Textures().TextureCount();
        // List sizes count dead entries too: a list that only ever grows shows here.
        nlohmann::json lists = nlohmann::json::object();
        if (const ObjectPoolManager* pool = ObjectPoolManager::Instance.Get())
            lists["pooled"] = pool->PooledCount();
        if (const LootManager* loot = LootManager::Instance.Get()) {
            lists["lootBags"] = loot->LootBags().size();
            lists["lootLabels"] = loot->LabelCount();
        }
        if (const EnemyManager* enemies = EnemyManager::Instance.Get())
            lists["enemies"] = enemies->Enemies().size();
        if (const WorkerManager* workers = WorkerManager::Instance.Get()) {
            // This is the raw list size, so it can exceed the "totalWorkers" of the worker
            // manager's own description, which skips farmers that are gone.
            lists["farmers"] = workers->farmers.size();
            lists["workers"] = workers->workers.size();
        }
        if (const BuildingManager* town = BuildingManager::Instance.Get()) {
            lists["buildings"] = town->Buildings().size();
            lists["towers"] = town->Towers().size();
            lists["huts"] = town->Huts().size();
            lists["walls"] = town->Walls().size();
        }
        // Written even when no manager exists, in which case "lists" is an empty object and the
        // command still succeeds.
        answer["lists"] = lists;
        return CommandResult::Ok();
    });
}

}  // namespace dusk::game
