#pragma once
// A component that draws in screen space on top of the world's sprites (the UI's
// canvases derive from it). RenderService draws every active and enabled overlay
// after the sprites, lowest overlayOrder first (equal orders in the order they were
// first enabled).
#include "engine/core/Component.h"
#include "engine/graphics/RectF.h"

namespace dusk {

class Renderer;
class TextureCache;

/// What an overlay draws with; valid for the duration of DrawOverlay.
struct OverlayContext {
    Renderer& renderer;
    TextureCache& textures;
    SizeI screen;       ///< pixels
    double time = 0.0;  ///< real seconds since start, for animated text
};

class ScreenOverlay : public Component {
public:
    ScreenOverlay();
    /// Higher orders are drawn later (on top).
    virtual int OverlayOrder() const { return 0; }
    /// Draws the overlay; called once per frame in the Render phase.
    virtual void DrawOverlay(OverlayContext& context) = 0;

private:
    friend class DrawRegistry;
    int _drawIndex = -1;   // in the registry's list while active and enabled
    int _drawSerial = -1;  // first joining: the tie-break between equal orders
    friend class RenderService;
};

}  // namespace dusk
