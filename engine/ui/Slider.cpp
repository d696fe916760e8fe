/*
 * Keeps a number inside its range and shows it by rewriting the anchors of the fill and handle. A
 * pointer position becomes a fraction of the track and goes through SetNormalizedValue to
 * SetValue, which raises onValueChanged. SetValueWithoutNotify, OnEnable and LateUpdate correct
 * and show the value without raising it.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace dusk {

namespace {
float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

float Slider::Clean(float value) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through clamp unchanged; infinities also end at the lower bound.
    if (!std::isfinite(value)) value = lo;
    value = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
    float old = _value;
    SetValueWithoutNotify(value);
    // Compares the cleaned values, so a drag that stays on the same whole number raises nothing.
    if (_value != old) onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clean(value);
    Show();
}

// The span keeps its sign, so a range running downwards works: from 10 to 0, a value of 7 gives -3
// / -10 = 0.3. An empty range reads 0.
float Slider::NormalizedValue() const {
    float span = maxValue - minValue;
    if (std::abs(span) < 1e-9f) return 0.0f;
    return std::clamp((_value - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

int Slider::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::IsReversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

void Slider::Show() {
    const float t = NormalizedValue();
    const int axis = Axis();
    const bool reversed = IsReversed();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {1.0f, 1.0f};
        // Example at t = 0.3: the fill covers 0 to 0.3 of the track, or 0.7 to 1 when reversed.
        Along(fill->anchorMin, axis) = reversed ? 1.0f - t : 0.0f;
        Along(fill->anchorMax, axis) = reversed ? 1.0f : t;
        fill->sizeDelta = {};
        fill->anchoredPosition = {};
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Stretched across the track, at the value along it; keeps its own thickness.
        Vector2 size = handle->sizeDelta;
        handle->anchorMin = {0.0f, 0.0f};
        handle->anchorMax = {1.0f, 1.0f};
        float at = reversed ? 1.0f - t : t;
        Along(handle->anchorMin, axis) = Along(handle->anchorMax, axis) = at;
        handle->sizeDelta = {};
        // Both anchors are equal along the axis, so sizeDelta alone gives the handle its length
        // there and has to be restored after the reset.
        Along(handle->sizeDelta, axis) = Along(size, axis);
        handle->anchoredPosition = {};
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // The track is the parent of the fill (or handle): that is where they move.
    RectTransform* track = nullptr;
    // The handle's parent is preferred, then the fill's; a part whose parent has no RectTransform
    // is passed over.
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()})
        if (!track && part)
            if (GameObject* p = part->GetGameObject().Parent())
                track = p->GetComponent<RectTransform>();
    if (!track) track = GetGameObject().GetComponent<RectTransform>();
    if (!track) return;
    // Pointer positions are screen pixels, so the track is measured in pixels too.
    RectF r = track->ScreenRect();
    const int axis = Axis();
    float length = axis == 0 ? r.w : r.h;
    if (length <= 0.0f) return;
    float t = ((axis == 0 ? screen.x - r.x : screen.y - r.y)) / length;
    SetNormalizedValue(IsReversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    if (interactable) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (interactable) SetFromPointer(data.position);
}

void Slider::OnEnable() {
    _value = Clean(_value);
    Show();
}

void Slider::LateUpdate() {
    // Range or parts may have been changed directly since the last value was set.
    _value = Clean(_value);
    Show();
}

void Slider::Describe(nlohmann::json& out) const {
    out["value"] = _value;
    out["minValue"] = minValue;
    out["maxValue"] = maxValue;
    out["interactable"] = interactable;
}

}  // namespace dusk
