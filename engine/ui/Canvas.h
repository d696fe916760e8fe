#pragma once
// The root of a UI tree, drawn in screen space on top of the world. Layout happens
// on a reference canvas of 1080×1920 units (portrait) scaled uniformly to the
// screen so the whole reference fits: scale = min(screen w ÷ 1080, screen h ÷ 1920).
// On a screen of another shape the canvas gains units on the long side (a wider
// window gives a canvas wider than 1080), so stretched elements grow and elements
// anchored to an edge stay on that edge. Children draw after (on top of) their
// parents, later siblings after earlier ones; canvases by sortingOrder.
// A Canvas inside another canvas is an ordinary container.
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Vector2.h"
#include "engine/graphics/RectF.h"
#include "engine/graphics/ScreenOverlay.h"

namespace dusk {

class Graphic;

class Canvas : public ScreenOverlay {
public:
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// Higher orders draw on top and are hit first.
    int sortingOrder = 0;

    /// Pixels per canvas unit for a screen, so that the reference fits.
    static float ScaleFactorFor(SizeI screen, Vector2 reference);
    float ScaleFactor(SizeI screen) const { return ScaleFactorFor(screen, referenceResolution); }
    /// The canvas in canvas units: (0, 0, screen ÷ scale).
    RectF CanvasRect(SizeI screen) const;
    /// Whether this canvas is drawn itself (no Canvas above it).
    bool IsRootCanvas() const;

    /// One visible graphic with its rect in screen pixels (bottom-left origin).
    struct Visit {
        Graphic* graphic;
        RectF screenRect;
        float scale;  ///< pixels per canvas unit at this element
        float alpha;  ///< canvas-group alpha
        bool blocksRaycasts;
        bool clipped;    ///< a RectMask above cuts it
        RectF clipRect;  ///< screen pixels (bottom-left origin), when clipped
    };
    /// Lays the tree out for `screen` and calls `visit` for every active, enabled
    /// graphic in draw order.
    void ForEachGraphic(SizeI screen, const std::function<void(const Visit&)>& visit) const;

    int OverlayOrder() const override { return sortingOrder; }
    void DrawOverlay(OverlayContext& context) override;
    void Describe(nlohmann::json& out) const override;
};

}  // namespace dusk
