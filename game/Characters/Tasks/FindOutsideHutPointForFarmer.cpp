/*
 * Reads the home hut the farmer already has and never looks for one.
 */
#include "game/Characters/Tasks/FindOutsideHutPointForFarmer.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

void FindOutsideHutPointForFarmer::OnStart() {
    target = TransformRef();
    const Farmer* f = farmer.Value().Get();
    if (f && f->homeHut && f->homeHut->pointOutside)
        target = TransformRef(f->homeHut->pointOutside);
}

TaskStatus FindOutsideHutPointForFarmer::OnUpdate() {
    const Farmer* f = farmer.Value().Get();
    // The hut is asked for again, so a target set at the start does not count once the farmer has
    // none.
    if (!f || !f->homeHut) return TaskStatus::Failure;
    return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
