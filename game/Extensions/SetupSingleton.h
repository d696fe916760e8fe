#pragma once
// Registration of a manager as the single instance of its kind. A newcomer
// that finds another live instance destroys its whole object and reports
// false; otherwise it takes the slot and, with `persist`, its topmost parent
// survives scene loads. A destroyed instance's slot reads as none.
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace dusk::game {

template <class T>
bool SetupSingleton(T* self, Ref<T>& slot, bool persist) {
    if (T* current = slot.Get(); current && current != self) {
        self->GetWorld().Destroy(&self->GetGameObject());
        return false;
    }
    slot = self;
    if (persist) self->GetWorld().Scenes().DontDestroyOnLoad(self->GetGameObject());
    return true;
}

}  // namespace dusk::game
