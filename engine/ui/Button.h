#pragma once
// A clickable element: onClick runs when the pointer is pressed and released on it
// while it is interactable. Its target graphic (by default a Graphic on the same
// object) is tinted pressedColor while held and disabledColor while not interactable.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerHandler.h"

namespace dusk {

class Button : public Component, public UiPointerHandler {
public:
    bool interactable = true;
    UiEvent onClick;
    Color normalColor = Color::White();
    Color pressedColor = Color::FromRgba8(200, 200, 200);
    Color disabledColor = Color::FromRgba8(200, 200, 200, 128);
    /// The graphic that shows the state; empty = the first Graphic on this object.
    Ref<Graphic> targetGraphic;

    bool IsPressed() const { return _pressed; }
    /// Runs onClick as a click would; false (nothing run) when not interactable or inactive.
    bool Click();

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    Graphic* Target() const;
    bool _pressed = false;
};

}  // namespace dusk
