/*
 * OnStart sets target only when the farmer already has a building under construction. Otherwise it
 * frees the farmer and asks the town to find a worker for an unbuilt building, and OnUpdate turns
 * the empty target into a failure.
 */
#include "game/Characters/Tasks/FindBuildingToBuild.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"

namespace dusk::game {

void FindBuildingToBuild::OnStart() {
    target = TransformRef();
    Farmer* f = farmer.Value().Get();
    if (!f) return;
    if (f->building && f->building->State() == BuildingState::Building) {
        target = TransformRef(f->building->GetGameObject());
        return;
    }
    // A building finished or destroyed without its builder leaves it free again.
    if (f->building) {
        f->building.Reset();
        f->UpdateWorkerSpeed();
    }
    BuildingManager* town = BuildingManager::Instance.Get();
    // target stays empty here whichever worker is found; a building assigned to this farmer is
    // picked up by a later OnStart.
    if (Building* unbuilt = town ? town->FindBuildingToBuild() : nullptr)
        town->FindClosestAvailableWorker(*unbuilt);
}

TaskStatus FindBuildingToBuild::OnUpdate() {
    Farmer* f = farmer.Value().Get();
    if (!f || !target.Value()) return TaskStatus::Failure;
    // Reached only with a building to work on, so a failed search leaves the home hut alone.
    f->homeHut.Reset();
    return TaskStatus::Success;
}

}  // namespace dusk::game
