#pragma once
// How a scene component listens: `Listen(*this, Events::WaveEnd, &Me::OnWaveEnd)`,
// once (in the constructor or Awake). The callback is registered each time the
// component becomes active and enabled and unregistered each time it stops, so
// it is never heard by a disabled or destroyed component and needs no
// Unregister of its own. The callback is made here once, so a pooled object that
// is switched on and off allocates nothing for its listeners.
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "game/Extensions/EventBroker.h"

namespace dusk::game {

template <class Self, class Obj, class... A, class... M>
requires(std::is_base_of_v<Component, Self>&& std::is_base_of_v<Obj, Self>&&
             MethodArgs<M...>::template Match<A...>) void Listen(Self& self,
                                                                 const Event<A...>& event,
                                                                 void (Obj::*method)(M...)) {
    Obj* object = &self;
    self.FollowEnabledState([name = event.Name(),
                             callback = EventBroker::Prepare(event, object, method)](bool enabled) {
        const Event<A...> owned(name);
        if (enabled)
            EventBroker::RegisterEvent(owned, callback);
        else
            EventBroker::UnregisterEvent(owned, callback);
    });
}

}  // namespace dusk::game
