#pragma once
// A scroll list: `content` (usually larger than `viewport`) follows the pointer while
// dragged, keeps moving with a velocity that decays after release (inertia), and is
// held inside the viewport: Elastic lets it be pulled past an edge with resistance
// and springs it back, Clamped stops it at the edge, Unrestricted lets it go. Content
// smaller than the viewport rests at the viewport's top (left) edge.
// Put a RectMask on the viewport so rows outside it are cut off and cannot be hit.
// Buttons on the rows still click on a tap; a press that becomes a drag (past the
// event system's dragThreshold) scrolls instead and clicks nothing.
// Movement runs on unscaled time, so lists scroll while the game is paused.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/graphics/RectF.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiValueEvent.h"

namespace dusk {

class RectTransform;

class ScrollRect : public Component, public UiPointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    /// The moving rect, a child of the viewport.
    Ref<RectTransform> content;
    /// The visible window; empty = this object's rect.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    /// Seconds an Elastic list takes (about) to spring back inside.
    float elasticity = 0.1f;
    bool inertia = true;
    /// Share of the velocity kept after one second of coasting (0..1).
    float decelerationRate = 0.135f;
    /// Raised with NormalizedPosition() in each frame the content moved.
    UiValueEvent<Vector2> onValueChanged;

    /// Canvas units per second.
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    bool IsDragging() const { return _dragging; }
    /// 0..1 per axis: x 0 = left edge shown, 1 = right edge; y 0 = bottom, 1 = top.
    /// An axis whose content fits reads 0 (x) or 1 (y).
    Vector2 NormalizedPosition() const;
    /// Scrolls to a normalised position at once and stops any movement.
    void SetNormalizedPosition(Vector2 position);
    /// How far (canvas units) the content must move to be back inside the viewport.
    Vector2 BoundsOffset() const;

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    /// The content's offset from its anchors, in canvas units.
    Vector2 Position() const;
    void SetPosition(Vector2 canvasUnits);
    Vector2 Offset(const RectF& view, const RectF& content) const;

    bool _dragging = false;
    Vector2 _velocity;
    Vector2 _pointerStart;  // screen pixels
    Vector2 _contentStart;  // canvas units
    Vector2 _previous;      // canvas units, at the last LateUpdate
    bool _hasPrevious = false;
};

}  // namespace dusk
