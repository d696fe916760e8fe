/*
 * Tests the type of the worker's building, finished or not; a missing worker or building fails.
 */
#include "game/Characters/Tasks/IsBuildingTower.h"

#include "game/Buildings/Building.h"

namespace dusk::game {

TaskStatus IsBuildingTower::OnUpdate() {
    const Worker* w = worker.Value().Get();
    const bool tower = w && w->building && w->building->Type() == BuildingType::Tower;
    return tower ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
