/*
 * Turns the town's wave state into a status.
 */
#include "game/Characters/Tasks/IsWaveActive.h"

#include "game/Buildings/TownAccess.h"

namespace dusk::game {

TaskStatus IsWaveActive::OnUpdate() {
    // The prefix is needed: here the bare name means the class.
    return game::IsWaveActive() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
