#pragma once
// The F3 overlay: frames per second and milliseconds per frame, split into
// simulation and drawing (FrameStats), in the top-left corner above everything.
#include "engine/graphics/ScreenOverlay.h"

namespace dusk {

class DebugOverlay : public ScreenOverlay {
public:
    int OverlayOrder() const override { return 1 << 30; }
    void DrawOverlay(OverlayContext& context) override;
};

}  // namespace dusk
