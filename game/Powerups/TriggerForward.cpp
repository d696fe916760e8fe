/*
 * Casts the target across to TriggerListener on each callback; an empty target or one of another
 * type drops the event silently.
 */
#include "game/Powerups/TriggerForward.h"

namespace dusk::game {

void TriggerForward::OnTriggerEnter2D(Collider2D& other) {
    if (auto* listener = dynamic_cast<TriggerListener*>(target.Get()))
        listener->OnTriggerEnter2D(other);
}

void TriggerForward::OnTriggerExit2D(Collider2D& other) {
    if (auto* listener = dynamic_cast<TriggerListener*>(target.Get()))
        listener->OnTriggerExit2D(other);
}

}  // namespace dusk::game
