#pragma once
// An on/off switch: a click flips it while interactable. `graphic` shows while on,
// `offGraphic` while off (both optional). In a ToggleGroup, turning one on turns the
// others off, and the group decides whether the last one on may be switched off.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiValueEvent.h"

namespace dusk {

class ToggleGroup;

class Toggle : public Component, public UiPointerHandler {
public:
    bool interactable = true;
    /// Shown while on (a check mark); may be empty.
    Ref<Graphic> graphic;
    /// Shown while off; may be empty.
    Ref<Graphic> offGraphic;
    /// Raised with the new state when it changes (not by SetIsOnWithoutNotify).
    UiValueEvent<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    /// Sets the state; in a group, turning on turns the others off and turning the
    /// last one off is refused unless the group allows it.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const { return _group.Get(); }
    /// Joins `group` (nullptr leaves); a toggle joining while on turns the others off.
    void SetGroup(ToggleGroup* group);
    /// Flips it as a click would; false (nothing changed) when not interactable or inactive.
    bool Click();

    void OnPointerClick(const PointerEventData&) override;
    void Describe(nlohmann::json& out) const override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void Show();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace dusk
