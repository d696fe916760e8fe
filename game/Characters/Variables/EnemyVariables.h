#pragma once
// The shared-variable types the zombie trees declare: the zombie itself and its
// body's animator. Both are references that read as none once the object goes.
#include "engine/animation/Animator.h"
#include "engine/behaviour/SharedVariable.h"
#include "engine/core/Ref.h"
#include "game/Characters/Enemy.h"

namespace dusk {
class TaskRegistry;
}

namespace dusk::game {

using SharedEnemy = SharedVariable<Ref<Enemy>>;
using SharedAnimator = SharedVariable<Ref<Animator>>;

/// Adds "Enemy" and "Animator" to the variable types a tree may declare.
void RegisterEnemyVariableTypes(TaskRegistry& registry);

}  // namespace dusk::game
