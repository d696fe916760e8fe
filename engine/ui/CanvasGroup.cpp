/*
 * Climbs from an object through its parents until an enabled CanvasGroup refuses interaction;
 * disabled groups have no say.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace dusk {

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

}  // namespace dusk
