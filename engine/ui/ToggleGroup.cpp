/*
 * Holds the members of a group and switches the others off when one turns on. Toggle calls
 * NotifyOn after setting its own state, and the others go through SetIsOn, so their listeners hear
 * of it.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace dusk {

Toggle* ToggleGroup::ActiveToggle() const {
    for (const Ref<Toggle>& t : _toggles)
        if (t && t->IsOn()) return t.Get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool allow = allowSwitchOff;
    // Toggle::Set refuses to turn off the last one on while this is false, so it is lifted for the
    // loop and then restored.
    allowSwitchOff = true;
    // By index: a listener may make a toggle leave the group.
    for (size_t i = 0; i < _toggles.size(); ++i)
        if (Toggle* t = _toggles[i].Get()) t->SetIsOn(false);
    allowSwitchOff = allow;
}

int ToggleGroup::Count() const {
    return static_cast<int>(std::count_if(_toggles.begin(), _toggles.end(),
                                          [](const Ref<Toggle>& t) { return t.Get() != nullptr; }));
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end())
        _toggles.emplace_back(&toggle);
}

void ToggleGroup::Unregister(const Toggle& toggle) {
    // Also drops entries whose toggle no longer exists.
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyOn(const Toggle& on) {
    bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (size_t i = 0; i < _toggles.size(); ++i)
        if (Toggle* t = _toggles[i].Get(); t && t != &on) t->SetIsOn(false);
    allowSwitchOff = allow;
}

}  // namespace dusk
