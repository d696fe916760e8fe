/*
 * Passes the animation's "Hide" on to the bottle, and does nothing when no bottle is set.
 */
#include "game/Powerups/MolotovHelper.h"

#include "game/Powerups/Molotov.h"

namespace dusk::game {

void MolotovHelper::Hide() {
    if (Molotov* m = molotov.Get()) m->Hide();
}

void MolotovHelper::RegisterAnimationEvents(AnimationEventTable& table) {
    table.Add("Hide", [this] { Hide(); }).Add("DamageEnemies", [this] { DamageEnemies(); });
}

}  // namespace dusk::game
