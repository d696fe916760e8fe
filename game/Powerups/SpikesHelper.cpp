/*
 * Binds the clip event "DamageEnemies" to a strike of the linked Spikes; with no link the event
 * does nothing.
 */
#include "game/Powerups/SpikesHelper.h"

#include "game/Powerups/Spikes.h"

namespace dusk::game {

void SpikesHelper::DamageEnemies() {
    if (Spikes* s = spikes.Get()) s->DamageEnemies();
}

void SpikesHelper::RegisterAnimationEvents(AnimationEventTable& table) {
    table.Add("DamageEnemies", [this] { DamageEnemies(); });
}

}  // namespace dusk::game
