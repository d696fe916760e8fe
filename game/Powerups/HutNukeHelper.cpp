/*
 * Forwards two named animation events, one to the hut and one to its own object's active flag.
 */
#include "game/Powerups/HutNukeHelper.h"

#include "engine/core/GameObject.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

void HutNukeHelper::StartShooting() {
    // Without a hut the event passes with no effect.
    if (Hut* h = hut.Get()) h->StartThrowingNukes();
}

void HutNukeHelper::Hide() {
    GetGameObject().SetActive(false);
}

void HutNukeHelper::RegisterAnimationEvents(AnimationEventTable& table) {
    table.Add("StartShooting", [this] { StartShooting(); }).Add("Hide", [this] { Hide(); });
}

}  // namespace dusk::game
