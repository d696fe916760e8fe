/*
 * Ties the "Hide" animation event to a method that deactivates the referenced object, or does
 * nothing when the reference is empty.
 */
#include "game/Characters/Indicators/AnimationHelper.h"

#include "engine/animation/AnimationEventTable.h"
#include "engine/core/GameObject.h"

namespace dusk::game {

void AnimationHelper::Hide() {
    if (objectToHide) objectToHide->SetActive(false);
}

void AnimationHelper::RegisterAnimationEvents(AnimationEventTable& table) {
    table.Add("Hide", [this] { Hide(); });
}

}  // namespace dusk::game
