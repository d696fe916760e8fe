/*
 * Looks once, at the start, for the hut nearest this character; the update just reports whether a
 * drop point was left in the target.
 */
#include "game/Characters/Tasks/FindClosestHut.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

void FindClosestHut::OnStart() {
    target = TransformRef();
    const BuildingManager* town = BuildingManager::Instance.Get();
    // No town and no hut both leave the target empty.
    if (Hut* hut = town ? town->FindClosestHut(GetTransform()) : nullptr)
        target = TransformRef(hut->pointDrop);
}

TaskStatus FindClosestHut::OnUpdate() {
    return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
