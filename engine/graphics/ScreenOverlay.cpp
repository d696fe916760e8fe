/*
 * Joins an overlay to its World's DrawRegistry when enabled and removes it when disabled, doing
 * nothing if no registry exists.
 */
#include "engine/graphics/ScreenOverlay.h"

#include "engine/core/World.h"
#include "engine/graphics/DrawRegistry.h"

namespace dusk {

ScreenOverlay::ScreenOverlay() {
    FollowEnabledState([this](bool on) {
        if (on)
            DrawRegistry::Of(GetWorld()).Join(*this);
        else if (auto* registry = GetWorld().GetService<DrawRegistry>())
            registry->Leave(*this);
    });
}

}  // namespace dusk
