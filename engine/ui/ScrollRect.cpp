/*
 * Moves a content rect by pointer drags and, once released, by a spring or decaying velocity. The
 * drag callbacks place the content directly, while LateUpdate measures its speed during a drag,
 * carries the movement on afterwards and reports changes. Position and SetPosition convert between
 * anchoredPosition and canvas units, in which the rest of the arithmetic is done. Offset is the
 * shared test for how far the content must move to be back in bounds.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace dusk {

namespace {
float& On(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far past an edge a pull of `over` shows: less and less the further it goes,
// never more than the viewport.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Example: a pull of 100 in a viewport of 400 gives k = 1 - 1 / 1.1375, about 0.12, so some 48
    // units show.
    float k = 1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (velocity in units per second).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the result reached or passed the target from the side `current` was on; snapping
    // there ends the motion without swinging back.
    if ((target - current > 0.0f) == (out > target)) {  // overshot
        out = target;
        velocity = 0.0f;
    }
    return out;
}

float CanvasScale(const RectTransform& rt) {
    Canvas* canvas = rt.GetCanvas();
    return canvas ? canvas->ScaleFactor(Screen::Size()) : 1.0f;
}
}  // namespace

// May return nullptr when neither a viewport nor an own RectTransform exists, so callers check the
// result.
RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

// Needs `content` to be set, as does SetPosition; callers test it first.
Vector2 ScrollRect::Position() const {
    Vector2 s = content->ParentScale();
    return {content->anchoredPosition.x * s.x, content->anchoredPosition.y * s.y};
}

void ScrollRect::SetPosition(Vector2 p) {
    Vector2 s = content->ParentScale();
    content->anchoredPosition = {std::abs(s.x) > 1e-6f ? p.x / s.x : p.x,
                                 std::abs(s.y) > 1e-6f ? p.y / s.y : p.y};
}

// Example for y: with a view from 0 to 300 and content 500 high, content.y = 20 leaves a gap at
// the bottom and gives -20, while content.y = -150 covers the view and gives 0. Content that fits
// is aligned to the top or left edge. A switched-off axis stays 0.
Vector2 ScrollRect::Offset(const RectF& view, const RectF& c) const {
    Vector2 offset;
    if (horizontal) {
        if (c.w <= view.w || c.x > view.x)
            offset.x = view.x - c.x;
        else if (c.XMax() < view.XMax())
            offset.x = view.XMax() - c.XMax();
    }
    if (vertical) {
        if (c.h <= view.h || c.YMax() < view.YMax())
            offset.y = view.YMax() - c.YMax();
        else if (c.y > view.y)
            offset.y = view.y - c.y;
    }
    return offset;
}

Vector2 ScrollRect::BoundsOffset() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    return Offset(view->CanvasRect(), content->CanvasRect());
}

// Not clamped, so an elastic pull past an edge reads below 0 or above 1. Example: view height 300
// at y 0 and content height 500 at y -200 give 200 / 200 = 1, the top.
Vector2 ScrollRect::NormalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return {0.0f, 1.0f};
    RectF v = view->CanvasRect(), c = content->CanvasRect();
    Vector2 n{0.0f, 1.0f};
    if (c.w > v.w) n.x = (v.x - c.x) / (c.w - v.w);
    if (c.h > v.h) n.y = (v.y - c.y) / (c.h - v.h);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    RectTransform* view = View();
    if (!content || !view) return;
    RectF v = view->CanvasRect(), c = content->CanvasRect();
    Vector2 p = Position();
    // The wanted left edge minus the present one is the shift to add; an axis that fits or is
    // switched off keeps its position.
    if (horizontal && c.w > v.w) p.x += (v.x - std::clamp(n.x, 0.0f, 1.0f) * (c.w - v.w)) - c.x;
    if (vertical && c.h > v.h) p.y += (v.y - std::clamp(n.y, 0.0f, 1.0f) * (c.h - v.h)) - c.y;
    SetPosition(p);
    _velocity = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!content) return;
    _dragging = true;
    _velocity = {};
    // From where the press began, so the content stays under the finger although the
    // drag only started past the threshold.
    _pointerStart = data.pressPosition;
    _contentStart = Position();
}

// Starts from the position at the press each time instead of adding small steps, so the resistance
// past an edge is not applied again to an already resisted position.
void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* view = View();
    if (!_dragging || !content || !view) return;
    Vector2 moved = (data.position - _pointerStart) / CanvasScale(*content);
    if (!horizontal) moved.x = 0.0f;
    if (!vertical) moved.y = 0.0f;
    SetPosition(_contentStart + moved);
    if (movementType == MovementType::Unrestricted) return;
    RectF v = view->CanvasRect();
    Vector2 offset = Offset(v, content->CanvasRect());
    Vector2 p = Position();
    for (int axis = 0; axis < 2; ++axis) {
        float o = On(offset, axis);
        if (o == 0.0f) continue;
        // Goes back to the edge first, then lets out the resisted part again: 100 past the edge of
        // a 400 viewport ends about 48 past it. Clamped stops at the edge.
        On(p, axis) += o;
        if (movementType == MovementType::Elastic)
            On(p, axis) -= RubberDelta(o, axis == 0 ? v.w : v.h);
    }
    SetPosition(p);
}

// The velocity is kept on purpose: LateUpdate coasts or springs on with it.
void ScrollRect::OnEndDrag(const PointerEventData&) {
    _dragging = false;
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
    // Otherwise a move made while disabled would count as movement in the first frame after
    // enabling.
    _hasPrevious = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* view = View();
    if (!content || !view) return;
    const float dt = Time::UnscaledDeltaTime();
    Vector2 p = Position();
    if (!_dragging && dt > 0.0f) {
        Vector2 offset = Offset(view->CanvasRect(), content->CanvasRect());
        for (int axis = 0; axis < 2; ++axis) {
            float& v = On(_velocity, axis);
            float o = On(offset, axis);
            if (movementType == MovementType::Elastic && o != 0.0f) {
                // `v` refers into _velocity, so the spring takes over the speed of the fling. It
                // works with inertia off too.
                On(p, axis) = SmoothDamp(On(p, axis), On(p, axis) + o, v, elasticity, dt);
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of frame rate: at 0.135, half
                // a second keeps about 0.37 of the speed however many frames it took.
                v *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(v) < 1.0f) v = 0.0f;
                On(p, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // `p` is not written to the content yet, so its present rect is shifted by the pending
            // move and tested there.
            Vector2 now = Position();
            RectF c = content->CanvasRect();
            c.x += p.x - now.x;
            c.y += p.y - now.y;
            Vector2 o = Offset(view->CanvasRect(), c);
            p += o;
            if (o.x != 0.0f) _velocity.x = 0.0f;
            if (o.y != 0.0f) _velocity.y = 0.0f;
        }
        if (!(p == Position())) SetPosition(p);
    }
    if (_dragging && inertia && dt > 0.0f && _hasPrevious) {
        // Smoothed, so one jittery frame before the release does not decide the fling.
        Vector2 measured = (p - _previous) / dt;
        // The weight is dt * 10, about 0.17 at 60 frames per second. Holding still before the
        // release measures 0 and so fades the fling out.
        _velocity = Vector2::Lerp(_velocity, measured, std::min(1.0f, dt * 10.0f));
    }
    bool moved = _hasPrevious && !(p == _previous);
    _previous = p;
    _hasPrevious = true;
    // Raised last, after _previous is stored, so a listener that scrolls the content is noticed as
    // movement in the next frame.
    if (moved) onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::Describe(nlohmann::json& out) const {
    Vector2 n = NormalizedPosition();
    out["normalizedPosition"] = {n.x, n.y};
    out["velocity"] = {_velocity.x, _velocity.y};
    out["dragging"] = _dragging;
}

}  // namespace dusk
