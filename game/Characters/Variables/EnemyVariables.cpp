/*
 * Registers each of the two reference types only if its name is still unknown, so calling this
 * again adds nothing.
 */
#include "game/Characters/Variables/EnemyVariables.h"

#include "engine/behaviour/TaskRegistry.h"
#include "game/Characters/Enemy.h"

namespace dusk::game {

void RegisterEnemyVariableTypes(TaskRegistry& registry) {
    if (!registry.FindVariableType("Enemy")) registry.RegisterVariableType<Ref<Enemy>>("Enemy");
    if (!registry.FindVariableType("Animator"))
        registry.RegisterVariableType<Ref<Animator>>("Animator");
}

}  // namespace dusk::game
