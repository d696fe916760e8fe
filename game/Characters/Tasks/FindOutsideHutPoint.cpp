/*
 * Reads the home hut the worker already has and never picks one.
 */
#include "game/Characters/Tasks/FindOutsideHutPoint.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

void FindOutsideHutPoint::OnStart() {
    target = TransformRef();
    const Worker* w = worker.Value().Get();
    if (w && w->homeHut && w->homeHut->pointOutside)
        target = TransformRef(w->homeHut->pointOutside);
}

TaskStatus FindOutsideHutPoint::OnUpdate() {
    const Worker* w = worker.Value().Get();
    // The hut is asked for again, so a target set at the start does not count once the worker has
    // none.
    if (!w || !w->homeHut) return TaskStatus::Failure;
    return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
