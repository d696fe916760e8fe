#pragma once
#include "engine/graphics/RectF.h"

namespace dusk {

class Renderer;
class TextureCache;

/// What a Graphic draws with; valid for one Draw call.
struct UiDrawContext {
    Renderer& renderer;
    TextureCache& textures;
    SizeI screen;        ///< pixels
    float scale = 1.0f;  ///< pixels per canvas unit (canvas scale × accumulated transform scale)
    float alpha = 1.0f;  ///< multiplies every colour (canvas groups)
    double time = 0.0;   ///< real seconds since start
};

}  // namespace dusk
