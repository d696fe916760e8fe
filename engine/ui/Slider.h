#pragma once
// A value between minValue and maxValue shown by a fill rect (stretched from the
// start edge to the value) and an optional handle placed at the value. When
// interactable, a press on the slider jumps the value to the pointer and dragging
// follows it; with interactable off it only shows the value (a progress bar over a
// building). The fill and handle move in the rect of their parent (the track).
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiValueEvent.h"

namespace dusk {

class RectTransform;

class Slider : public Component, public UiPointerHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    bool interactable = true;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Values are rounded to whole numbers (a count picker).
    bool wholeNumbers = false;
    /// Stretched from the start edge of its parent to the value; may be empty.
    Ref<RectTransform> fillRect;
    /// Put at the value along its parent; may be empty.
    Ref<RectTransform> handleRect;
    /// Raised with the new value when it changes (not by SetValueWithoutNotify).
    UiValueEvent<float> onValueChanged;

    float Value() const { return _value; }
    /// Clamps (and rounds) `value`, shows it and raises onValueChanged if it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as 0..1 between minValue and maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& data) override;
    bool HandlesDrag() const override { return interactable; }
    void OnDrag(const PointerEventData& data) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    float Clean(float value) const;
    void Show();
    void SetFromPointer(Vector2 screen);
    bool IsReversed() const;
    int Axis() const;

    float _value = 0.0f;
};

}  // namespace dusk
