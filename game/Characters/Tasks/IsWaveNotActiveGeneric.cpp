/*
 * Inverts the town's wave state; it needs no worker and touches no animation.
 */
#include "game/Characters/Tasks/IsWaveNotActiveGeneric.h"

#include "game/Buildings/TownAccess.h"

namespace dusk::game {

TaskStatus IsWaveNotActiveGeneric::OnUpdate() {
    return game::IsWaveActive() ? TaskStatus::Failure : TaskStatus::Success;
}

}  // namespace dusk::game
