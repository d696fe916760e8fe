/*
 * Takes the worker's building as the target at the start and tests its state at the update.
 */
#include "game/Characters/Tasks/HasBuildingAssigned.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Buildings/Building.h"

namespace dusk::game {

void HasBuildingAssigned::OnStart() {
    target = TransformRef();
    Worker* w = worker.Value().Get();
    if (!w || !w->building) return;
    target = TransformRef(w->building->GetGameObject());
    // Having a building costs the worker its home hut, even while that building is still
    // unfinished.
    w->homeHut.Reset();
}

TaskStatus HasBuildingAssigned::OnUpdate() {
    const Worker* w = worker.Value().Get();
    const bool ready =
        w && target.Value() && w->building && w->building->State() != BuildingState::Building;
    return ready ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
