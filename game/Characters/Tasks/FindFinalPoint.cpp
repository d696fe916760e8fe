/*
 * Copies the enemy manager's final target into the tree's target.
 */
#include "game/Characters/Tasks/FindFinalPoint.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Characters/EnemyManager.h"

namespace dusk::game {

TaskStatus FindFinalPoint::OnUpdate() {
    target = TransformRef();
    if (const EnemyManager* manager = EnemyManager::Instance.Get())
        target = TransformRef(manager->finalTarget);
    // Succeeds even without a manager; the target is then empty.
    return TaskStatus::Success;
}

}  // namespace dusk::game
