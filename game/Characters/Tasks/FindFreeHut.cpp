/*
 * Settles the worker's home hut at the start, then judges worker, building and target at the
 * update.
 */
#include "game/Characters/Tasks/FindFreeHut.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

void FindFreeHut::OnStart() {
    target = TransformRef();
    Worker* w = worker.Value().Get();
    if (!w) return;
    // A hut already held is kept, so a rerun does not move the worker elsewhere.
    if (!w->homeHut)
        if (const BuildingManager* town = BuildingManager::Instance.Get())
            w->homeHut = town->FindClosestFreeHut(GetTransform());
    if (w->homeHut) target = TransformRef(w->homeHut->pointWait);
}

TaskStatus FindFreeHut::OnUpdate() {
    const Worker* w = worker.Value().Get();
    // An unfinished building fails the task even with the target set.
    if (!w || w->HasUnfinishedBuilding()) return TaskStatus::Failure;
    return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
