/*
 * Fills a task registry with the variable types and the five tasks. The variable types are passed
 * on at each call, while the tasks are skipped once they are present.
 */
#include "game/Characters/Tasks/EnemyTasks.h"

#include "engine/behaviour/TaskRegistry.h"
#include "game/Characters/Tasks/AttackTarget.h"
#include "game/Characters/Tasks/EnemyFindTarget.h"
#include "game/Characters/Tasks/FindFinalPoint.h"
#include "game/Characters/Tasks/SeekTarget.h"
#include "game/Characters/Tasks/TargetAtRange.h"

namespace dusk::game {

void RegisterEnemyTasks(TaskRegistry& registry) {
    RegisterEnemyVariableTypes(registry);
    // Registering again would only warn; a second game scene keeps the first registration.
    if (registry.FindTask("EnemyFindTarget")) return;
    // The guard above looks up this one name to tell whether the whole set is registered, so the
    // two strings must stay the same.
    registry.Register<EnemyFindTarget>("EnemyFindTarget");
    registry.Register<SeekTarget>("SeekTarget");
    registry.Register<TargetAtRange>("TargetAtRange");
    registry.Register<AttackTarget>("AttackTarget");
    registry.Register<FindFinalPoint>("FindFinalPoint");
}

}  // namespace dusk::game
