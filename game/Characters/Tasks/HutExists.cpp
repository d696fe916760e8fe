/*
 * Passes the question to the town; without a building manager the answer is no.
 */
#include "game/Characters/Tasks/HutExists.h"

#include "game/Buildings/BuildingManager.h"

namespace dusk::game {

TaskStatus HutExists::OnUpdate() {
    const BuildingManager* town = BuildingManager::Instance.Get();
    return town && town->HutExists() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
