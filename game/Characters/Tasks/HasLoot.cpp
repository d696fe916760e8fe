/*
 * Passes on the worker's own answer; no worker counts as no loot.
 */
#include "game/Characters/Tasks/HasLoot.h"

namespace dusk::game {

TaskStatus HasLoot::OnUpdate() {
    const Worker* w = worker.Value().Get();
    return w && w->HasLoot() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
