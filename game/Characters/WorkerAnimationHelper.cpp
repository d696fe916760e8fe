/*
 * Binds four animation event names to the matching farmer calls, looking up the farmer when an
 * event fires, so one that is unset or gone by then is skipped.
 */
#include "game/Characters/WorkerAnimationHelper.h"

#include "engine/animation/AnimationEventTable.h"
#include "game/Characters/Farmer.h"

namespace dusk::game {

// The handlers capture this helper itself, so the table must not call them after the helper is
// destroyed.
void WorkerAnimationHelper::RegisterAnimationEvents(AnimationEventTable& table) {
    table
        .Add("AfterTransformComplete",
             [this] {
                 if (farmer) farmer->AfterTransformComplete();
             })
        .Add("AfterDeathAnimationComplete",
             [this] {
                 if (farmer) farmer->Killed();
             })
        .Add("AfterGatheredAnimationComplete",
             [this] {
                 if (farmer) farmer->AfterGatheredAnimationComplete();
             })
        .Add("OnMoneyInPocketComplete", [this] {
            if (farmer) farmer->OnMoneyInPocketComplete();
        });
}

}  // namespace dusk::game
