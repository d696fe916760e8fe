/*
 * Chooses a random point around the idle spot at the start and reports at the update whether there
 * is one.
 */
#include "game/Characters/Tasks/FindIdlePlace.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/Characters/WorkerManager.h"
#include "game/Extensions/Misc.h"

namespace dusk::game {

void FindIdlePlace::OnStart() {
    const WorkerManager* manager = WorkerManager::Instance.Get();
    if (!manager || !manager->spotIdle) return;
    const Vector3 idle = manager->spotIdle->transform.Position();
    const Vector3 p = GetTransform().Position();
    // At a distance of 0.8 the earlier point stays; at 1.2 a new one is drawn.
    if (std::hypot(p.x - idle.x, p.y - idle.y) > 1.0f)
        targetPosition = Misc::RandomizePosition(idle, 0.1f, 0.5f);
}

TaskStatus FindIdlePlace::OnUpdate() {
    const Worker* w = worker.Value().Get();
    if (!w || w->HasUnfinishedBuilding()) return TaskStatus::Failure;
    const Vector3 t = targetPosition.Value();
    // The zero vector stands for no point chosen.
    return t.x != 0.0f || t.y != 0.0f || t.z != 0.0f ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
