#pragma once
// A listener that is not a scene component holds its subscription as a value:
// registered when made, unregistered when destroyed or reset. Move-only.
#include <functional>
#include <string>

#include "game/Extensions/EventBroker.h"

namespace dusk::game {

class EventSubscription {
public:
    EventSubscription() = default;
    /// Registers `(object->*method)` under `event` until this subscription ends.
    template <class Obj, class... A, class... M>
    requires(MethodArgs<M...>::template Match<A...>)
        EventSubscription(const Event<A...>& event, Obj* object, void (Obj::*method)(M...)) {
        EventBroker::RegisterEvent(event, object, method);
        _cancel = [name = event.Name(), object, method] {
            EventBroker::UnregisterEvent(Event<A...>(name), object, method);
        };
    }
    ~EventSubscription() { Reset(); }
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;

    /// Unregisters now; later calls do nothing.
    void Reset();

private:
    std::function<void()> _cancel;
};

}  // namespace dusk::game
