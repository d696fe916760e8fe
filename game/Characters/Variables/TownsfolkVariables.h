#pragma once
// The shared-variable types of the farmer and worker trees: references to the
// character's own component that read as none once its object goes.
#include "engine/behaviour/SharedVariable.h"
#include "engine/core/Ref.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/Variables/EnemyVariables.h"
#include "game/Characters/Worker.h"

namespace dusk {
class TaskRegistry;
}

namespace dusk::game {

using SharedFarmer = SharedVariable<Ref<Farmer>>;
using SharedWorker = SharedVariable<Ref<Worker>>;

/// Adds "Farmer", "Worker" (and the zombies' "Enemy" and "Animator") to the variable types.
void RegisterTownsfolkVariableTypes(TaskRegistry& registry);

}  // namespace dusk::game
