#pragma once
// The current screen's size in pixels for game code: the renderer's output of the
// running World's RenderService, else 540×960 (the default window) when nothing draws.

#include "engine/graphics/RectF.h"

namespace dusk {

class Screen {
public:
    static int Width();
    static int Height();
    static SizeI Size();
};

}  // namespace dusk
