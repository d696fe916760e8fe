/*
 * Implements the component's side of its life cycle: the enabled flag, the hooks that follow it,
 * and the routines it owns. State changes and routine starts or stops are passed on to the World
 * reached through the owner, while the component keeps its own list of routines so they can be
 * stopped together.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dusk {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _owner->transform;
}

World& Component::GetWorld() const {
    return _owner->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Without an owner only the flag is stored, as there is no World to tell yet.
    if (_owner) _owner->GetWorld().RefreshComponent(*this);
}

void Component::FollowEnabledState(std::function<void(bool)> hook) {
    // Must come before the move below, which leaves `hook` unusable.
    if (_running) hook(true);
    _enabledHooks.push_back(std::move(hook));
}

void Component::EnterEnabled() {
    // By index: a hook may add another.
    for (size_t i = 0; i < _enabledHooks.size(); ++i) _enabledHooks[i](true);
    OnEnable();
}

void Component::LeaveEnabled() {
    OnDisable();
    for (size_t i = 0; i < _enabledHooks.size(); ++i) _enabledHooks[i](false);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _owner && _owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The enabled flag is not checked, so a disabled component on an active object may start
    // routines.
    if (_destroyed || !_owner->ActiveInHierarchy()) {
        Log::Warning("Routine", "not started: {} on \"{}\" is inactive", TypeName(),
                     _owner->Name());
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::TrackRoutine(const std::shared_ptr<RoutineState>& state) {
    // Drops finished entries on each addition, so the list does not grow with every routine ever
    // started.
    std::erase_if(_routines, [](const auto& s) { return s->finished; });
    _routines.push_back(state);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (handle.State() && handle.State()->owner == this) GetWorld().Routines().Stop(handle.State());
}

void Component::StopAllRoutines() {
    if (_routines.empty()) return;
    // The list is emptied first, so the loop does not depend on `_routines` staying unchanged
    // while routines stop.
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& s : routines) GetWorld().Routines().Stop(s);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates with malloc, so the buffer needs free; null is fine here.
    std::free(demangled);
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::Describe(nlohmann::json& out) const {
    out["enabled"] = _enabled;
}

}  // namespace dusk
