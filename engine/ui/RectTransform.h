#pragma once
// The rectangle of a UI element inside its parent's rectangle, in canvas units
// (origin bottom-left, y up). Anchors are fractions of the parent's rect; with
// anchorMin == anchorMax the element has a fixed size (sizeDelta) at a point of the
// parent, with anchors apart it stretches (sizeDelta then adds to the stretched size).
// anchoredPosition moves the pivot away from the anchors' reference point. The
// object's transform scale (x, y) scales the rect and its children about the pivot.
// An element without a RectTransform fills its parent.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/RectF.h"

namespace dusk {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// The point of the rect that anchoredPosition places and scale is about, 0..1.
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition;

    /// This rect for a parent rect, both in the same units; `scale` is the parents'
    /// accumulated scale and is multiplied by this object's transform scale on return.
    RectF Layout(const RectF& parent, Vector2& scale) const;
    /// The rect in canvas units (relative to its canvas), through the chain of parents.
    RectF CanvasRect() const;
    /// The rect in screen pixels (bottom-left origin) for the current screen.
    RectF ScreenRect() const;
    /// The pivot's screen position (pixels, bottom-left origin).
    Vector2 ScreenPosition() const;
    /// Moves the element so that its pivot lands on a screen point.
    void SetScreenPosition(Vector2 screen);
    /// Canvas units per unit of anchoredPosition and sizeDelta: the parents' accumulated
    /// transform scale.
    Vector2 ParentScale() const;
    /// The size the rect has in canvas units (after stretching).
    Vector2 Size() const;
    /// The canvas this element is drawn by (the nearest Canvas up the parents), or nullptr.
    Canvas* GetCanvas() const;

    /// Anchors 0..1, no size delta, no offset: fill the parent.
    void Stretch();
    /// Fixed size anchored at one point of the parent (0..1), pivot there too.
    void Anchor(Vector2 anchor, Vector2 size, Vector2 position = {});

    void Describe(nlohmann::json& out) const override;
};

}  // namespace dusk
