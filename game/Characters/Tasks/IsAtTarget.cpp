/*
 * Turns the shared flag into a status and measures no distance itself.
 */
#include "game/Characters/Tasks/IsAtTarget.h"

namespace dusk::game {

TaskStatus IsAtTarget::OnUpdate() {
    return isAtTarget.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
