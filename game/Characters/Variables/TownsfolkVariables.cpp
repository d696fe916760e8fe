/*
 * Registers the enemy types first, then Farmer and Worker behind the same kind of lookup, so
 * repeated calls add nothing.
 */
#include "game/Characters/Variables/TownsfolkVariables.h"

#include "engine/behaviour/TaskRegistry.h"

namespace dusk::game {

void RegisterTownsfolkVariableTypes(TaskRegistry& registry) {
    RegisterEnemyVariableTypes(registry);
    if (!registry.FindVariableType("Farmer")) registry.RegisterVariableType<Ref<Farmer>>("Farmer");
    if (!registry.FindVariableType("Worker")) registry.RegisterVariableType<Ref<Worker>>("Worker");
}

}  // namespace dusk::game
