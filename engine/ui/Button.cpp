/*
 * Turns pointer events into onClick calls and a state tint. Pointer down and up only set the
 * pressed flag; LateUpdate then picks the colour from it. Click makes its own checks, so calls
 * from code and from the pointer obey the same rules.
 */
#include "engine/ui/Button.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace dusk {

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(GetGameObject()))
        return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData&) {
    // A press while not interactable is not recorded, even if the button becomes interactable
    // during the hold.
    _pressed = interactable;
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::OnDisable() {
    // Clearing the flag keeps a button disabled mid-press from showing as pressed when enabled
    // again.
    _pressed = false;
    if (Graphic* g = Target()) g->SetTransitionTint(normalColor);
}

void Button::LateUpdate() {
    if (Graphic* g = Target())
        g->SetTransitionTint(!interactable ? disabledColor : _pressed ? pressedColor : normalColor);
}

void Button::Describe(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["pressed"] = _pressed;
    out["listeners"] = onClick.ListenerCount();
}

}  // namespace dusk
