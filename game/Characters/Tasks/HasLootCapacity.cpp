/*
 * Passes on the worker's own answer; no worker counts as no room.
 */
#include "game/Characters/Tasks/HasLootCapacity.h"

namespace dusk::game {

TaskStatus HasLootCapacity::OnUpdate() {
    const Worker* w = worker.Value().Get();
    return w && w->HasLootCapacity() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
