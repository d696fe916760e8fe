/*
 * Answers size queries from the current World's render service, with a fixed portrait size to fall
 * back on.
 */
#include "engine/graphics/Screen.h"

#include "engine/core/World.h"
#include "engine/graphics/RenderService.h"

namespace dusk {

SizeI Screen::Size() {
    if (World::HasCurrent())
        if (auto* r = World::Current().GetService<RenderService>()) {
            SizeI s = r->ScreenSize();
            // An empty output counts as no answer.
            if (s.width > 0 && s.height > 0) return s;
        }
    return {540, 960};
}

int Screen::Width() {
    return Size().width;
}
int Screen::Height() {
    return Size().height;
}

}  // namespace dusk
