#pragma once
// At most one of its toggles is on (tabs, a choice of speed). With allowSwitchOff
// off, a click on the toggle that is on leaves it on, so exactly one stays on once
// one was chosen. Toggles join with Toggle::SetGroup.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    /// The first toggle of the group that is on, or nullptr.
    Toggle* ActiveToggle() const;
    bool AnyTogglesOn() const { return ActiveToggle() != nullptr; }
    /// Turns every toggle off (each raising onValueChanged), whatever allowSwitchOff says.
    void SetAllTogglesOff();
    /// The live toggles, in the order they joined.
    int Count() const;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(const Toggle& toggle);
    /// Turns every other toggle off because `on` was turned on.
    void NotifyOn(const Toggle& on);

    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace dusk
