/*
 * Ties the found bag and the worker to each other at the start; looting later depends on both
 * links.
 */
#include "game/Characters/Tasks/FindLootbag.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Characters/LootBag.h"
#include "game/Managers/LootManager.h"

namespace dusk::game {

void FindLootbag::OnStart() {
    target = TransformRef();
    Worker* w = worker.Value().Get();
    const LootManager* loot = LootManager::Instance.Get();
    LootBag* bag = w && loot ? loot->FindClosestLootBag(GetTransform()) : nullptr;
    // Without a bag just the target has been cleared; the worker's own link stays as it was.
    if (!bag) return;
    w->lootBag = bag;
    target = TransformRef(bag->GetGameObject());
    targetPosition = bag->GetTransform().Position() + Vector3{0.0f, 0.14f, 0.0f};
    bag->SetWorker(*w);
}

TaskStatus FindLootbag::OnUpdate() {
    return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
