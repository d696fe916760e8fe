#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ToggleGroup.h"

namespace dusk {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* group = _group.Get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && _isOn && group && !group->allowSwitchOff && group->ActiveToggle() == this) return;
    if (on == _isOn) return;
    _isOn = on;
    Show();
    if (on && group) group->NotifyOn(*this);
    if (notify) onValueChanged.Invoke(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->Unregister(*this);
    _group = group;
    if (!group) return;
    group->Register(*this);
    if (_isOn) group->NotifyOn(*this);
}

bool Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(GetGameObject()))
        return false;
    SetIsOn(!_isOn);
    return true;
}

void Toggle::OnPointerClick(const PointerEventData&) {
    Click();
}

void Toggle::Show() {
    // Enabling a graphic whose object is inactive is harmless: it shows when the object does.
    if (Graphic* g = graphic.Get()) g->SetEnabled(_isOn);
    if (Graphic* g = offGraphic.Get()) g->SetEnabled(!_isOn);
}

void Toggle::OnEnable() {
    Show();
}

void Toggle::LateUpdate() {
    // The graphics may have been assigned or swapped since the state last changed.
    Show();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _group.Get()) g->Unregister(*this);
}

void Toggle::Describe(nlohmann::json& out) const {
    out["isOn"] = _isOn;
    out["interactable"] = interactable;
    out["grouped"] = static_cast<bool>(_group);
}

}  // namespace dusk
