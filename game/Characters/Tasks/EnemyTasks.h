#pragma once
// Registers the zombie trees' tasks and variable types with a task registry.
namespace dusk {
class TaskRegistry;
}

namespace dusk::game {

/// EnemyFindTarget, SeekTarget, TargetAtRange, AttackTarget, FindFinalPoint, and the
/// "Enemy" and "Animator" variable types. Call before the first zombie tree loads.
void RegisterEnemyTasks(TaskRegistry& registry);

}  // namespace dusk::game
