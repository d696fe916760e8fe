/*
 * Leaves the choice of hut to the farmer, then reads whichever home hut it ended up with.
 */
#include "game/Characters/Tasks/FindFreeHutForFarmer.h"

#include "engine/behaviour/TransformRef.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

void FindFreeHutForFarmer::OnStart() {
    target = TransformRef();
    Farmer* f = farmer.Value().Get();
    if (!f) return;
    f->FindHomeHut();
    if (f->homeHut) target = TransformRef(f->homeHut->pointWait);
}

TaskStatus FindFreeHutForFarmer::OnUpdate() {
    const Farmer* f = farmer.Value().Get();
    // An unfinished building outranks the hut: the task fails though the target may already be
    // set.
    if (f && f->building && f->building->State() == BuildingState::Building)
        return TaskStatus::Failure;
    return target.Value() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
