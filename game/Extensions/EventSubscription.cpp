/*
 * Moves and ends a subscription whose whole state is one cancel callback; an empty callback means
 * that nothing is registered.
 */
#include "game/Extensions/EventSubscription.h"

#include <utility>

namespace dusk::game {

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : _cancel(std::exchange(other._cancel, nullptr)) {}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept {
    if (this != &other) {
        // The listener held so far must be unregistered before its callback is overwritten, or
        // nothing could cancel it any more.
        Reset();
        _cancel = std::exchange(other._cancel, nullptr);
    }
    return *this;
}

void EventSubscription::Reset() {
    // Emptied before the call, so a nested or later Reset finds nothing to do.
    if (auto cancel = std::exchange(_cancel, nullptr)) cancel();
}

}  // namespace dusk::game
