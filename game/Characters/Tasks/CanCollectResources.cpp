/*
 * Fails without a farmer, otherwise answers from the farmer's gatheredGold alone.
 */
#include "game/Characters/Tasks/CanCollectResources.h"

namespace dusk::game {

TaskStatus CanCollectResources::OnUpdate() {
    const Farmer* f = farmer.Value().Get();
    return f && f->gatheredGold ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
