// The Animator's set-up, parameters and bindings; playback is in AnimatorPlayback.cpp.
#include "engine/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dusk {

// Applies the set at once, so parameters can be set before Awake. The constructor taking a path
// has to wait, since loading goes through the world's service.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    ApplyController(std::move(controller));
}

Animator::Animator(std::string controllerPath) : _controllerPath(std::move(controllerPath)) {}

// `_service` is null until the first OnEnable, so an animator that was never enabled has nothing
// to unregister.
Animator::~Animator() {
    if (_service) _service->Unregister(*this);
}

void Animator::Awake() {
    // A controller that is already set wins over the path.
    if (!_controller && !_controllerPath.empty())
        ApplyController(AnimatorService::Of(GetWorld()).Load(_controllerPath));
}

void Animator::OnEnable() {
    // Taken once only: on a later enable the transform may still hold an animated pose, and
    // capturing that as the rest pose would add the animation on top of itself.
    if (!_restCaptured) CaptureRestPose();
    Rebind();
    _service = &AnimatorService::Of(GetWorld());
    _service->Register(*this);
}

void Animator::OnDisable() {
    if (_service) _service->Unregister(*this);
}

void Animator::CaptureRestPose() {
    const Transform& t = GetTransform();
    _restPosition = t.LocalPosition();
    _restRotation = t.LocalRotation();
    _restScale = t.LocalScale();
    _restCaptured = true;
}

// A failed load still goes to SetController, so the animator ends up with no controller instead of
// keeping the old one. During an advance the switch is only queued, yet the result already tells
// whether the load worked.
bool Animator::LoadController(const std::string& path) {
    auto controller = AnimatorService::Of(GetWorld()).Load(path);
    _controllerPath = path;
    SetController(controller);
    return controller != nullptr;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (_advancing) {
        // The clip whose events are being fired must outlive this advance.
        _pendingController = std::move(controller);
        _hasPendingController = true;
        return;
    }
    ApplyController(std::move(controller));
}

// Switches sets while keeping what carries over: values of parameters with the same name hash and
// type, and the playing state if the new set has one with the same hash.
void Animator::ApplyController(std::shared_ptr<const AnimatorController> controller) {
    // Keeps the old set alive to the end of this method, where its parameter table and state
    // lengths are still read.
    std::shared_ptr<const AnimatorController> old = std::move(_controller);
    // The old values go to a kept buffer, so switching sets (a zombie taken from the
    // pool) reuses both.
    _oldParams.swap(_params);
    const std::vector<ParamValue>& oldParams = _oldParams;
    _controller = std::move(controller);
    ++_serial;
    _colorSent = _spriteSent = false;
    _lastSprite = nullptr;
    _params.clear();
    // A state of -1 means nothing plays; the parameter values are already cleared, so they never
    // outnumber the set's table.
    if (!_controller || _controller->States().empty()) {
        _state = -1;
        return;
    }
    const auto& params = _controller->Parameters();
    _params.resize(params.size());
    // The scratch as large as the table, made with the first set (at set-up): a later
    // switch to a set no larger then allocates nothing.
    _oldParams.reserve(_params.capacity());
    for (size_t i = 0; i < params.size(); ++i) {
        const AnimatorParameter& p = params[i];
        ParamValue& v = _params[i];
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        int before = old ? old->FindParameter(p.hash) : -1;
        // The index is looked up by hash because the two sets may order their parameters
        // differently. The type must match too, since each type uses its own field: a Float
        // carried into an Int would bring a meaningless `i`.
        if (before >= 0 && old->Parameters()[before].type == p.type) v = oldParams[before];
    }
    int same = old && _state >= 0 ? _controller->FindState(old->States()[_state].hash) : -1;
    if (same >= 0) {
        // The same state of another set: carry on at the same point of its pass.
        float n = _pass + _passTime / old->StateLength(_state);
        _state = same;
        float length = _controller->StateLength(same);
        // Example: 0.5 s into pass 1 of a 2 s state gives n = 1.25. In a looping state of 4 s that
        // becomes pass 1 at 1 s; in one that does not loop, pass 0 at 5 s, past its end.
        if (_controller->StateLoops(same)) {
            _pass = static_cast<int>(std::floor(n));
            _passTime = (n - _pass) * length;
        } else {
            _pass = 0;
            _passTime = n * length;
        }
        // Moves the event mark along with the carried time, capped at the length because a state
        // that does not loop can be past its end.
        _firedUpTo = std::min(_passTime, length);
    } else {
        EnterState(_controller->DefaultState(), 0.0f);
    }
}

// The gate for all typed access: returns the index into `_params`, which runs parallel to the
// controller's parameter table, or -1 if the name or type is wrong. Setters then do nothing and
// getters return false or 0. Without a controller this happens silently.
int Animator::Param(int hash, AnimatorParameterType type, const char* what) const {
    if (!_controller) return -1;
    int i = _controller->FindParameter(hash);
    if (i < 0) {
        Warn(hash, fmt::format("no parameter #{}", hash));
        return -1;
    }
    AnimatorParameterType actual = _controller->Parameters()[i].type;
    if (actual != type) {
        Warn(hash, fmt::format("parameter '{}' is {}", _controller->Parameters()[i].name, what));
        return -1;
    }
    return i;
}

// Logs once per hash, whatever the reason, so a call repeated every frame does not flood the log.
void Animator::Warn(int hash, std::string_view what) const {
    if (std::find(_warned.begin(), _warned.end(), hash) != _warned.end()) return;
    _warned.push_back(hash);
    Log::Warning("Animation", "animator on '{}' ({}): {}; ignored", GetGameObject().Name(),
                 _controller ? _controller->Name() : "no controller", what);
}

// Warns here while the text of the name is still known. That also marks the hash as reported, so
// the typed call that follows does not log the bare number again.
int Animator::Named(std::string_view name) const {
    int hash = StringToHash(name);
    if (_controller && _controller->FindParameter(hash) < 0)
        Warn(hash, fmt::format("no parameter '{}'", name));
    return hash;
}

void Animator::SetBool(int hash, bool value) {
    if (int i = Param(hash, AnimatorParameterType::Bool, "not a Bool"); i >= 0)
        _params[i].b = value;
}
bool Animator::GetBool(int hash) const {
    int i = Param(hash, AnimatorParameterType::Bool, "not a Bool");
    return i >= 0 && _params[i].b;
}
void Animator::SetFloat(int hash, float value) {
    if (int i = Param(hash, AnimatorParameterType::Float, "not a Float"); i >= 0)
        _params[i].f = value;
}
float Animator::GetFloat(int hash) const {
    int i = Param(hash, AnimatorParameterType::Float, "not a Float");
    return i >= 0 ? _params[i].f : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
    if (int i = Param(hash, AnimatorParameterType::Int, "not an Int"); i >= 0) _params[i].i = value;
}
int Animator::GetInteger(int hash) const {
    int i = Param(hash, AnimatorParameterType::Int, "not an Int");
    return i >= 0 ? _params[i].i : 0;
}
// Triggers share the `b` field with Bools, but the type check keeps them apart: SetBool on a
// trigger is ignored with a warning.
void Animator::SetTrigger(int hash) {
    if (int i = Param(hash, AnimatorParameterType::Trigger, "not a Trigger"); i >= 0)
        _params[i].b = true;
}
void Animator::ResetTrigger(int hash) {
    if (int i = Param(hash, AnimatorParameterType::Trigger, "not a Trigger"); i >= 0)
        _params[i].b = false;
}
bool Animator::IsTriggerSet(int hash) const {
    int i = Param(hash, AnimatorParameterType::Trigger, "not a Trigger");
    return i >= 0 && _params[i].b;
}
// Looks in the controller directly instead of through Param, so asking about a missing parameter
// logs nothing. The type is not considered.
bool Animator::HasParameter(int hash) const {
    return _controller && _controller->FindParameter(hash) >= 0;
}

void Animator::Play(int stateHash, float normalizedTime) {
    if (!_controller) return;
    int s = _controller->FindState(stateHash);
    if (s < 0) {
        Warn(stateHash, fmt::format("Play names no state #{}", stateHash));
        return;
    }
    // A negative start time is raised to 0, the start of the state.
    EnterState(s, std::max(0.0f, normalizedTime));
}

bool Animator::IsInState(int stateHash) const {
    return _controller && _state >= 0 && _controller->States()[_state].hash == stateHash;
}

// With nothing playing, the default info is returned, so callers need no check of their own first.
AnimatorStateInfo Animator::CurrentStateInfo() const {
    AnimatorStateInfo info;
    if (!_controller || _state < 0) return info;
    const AnimatorState& s = _controller->States()[_state];
    info.nameHash = s.hash;
    info.name = s.name;
    info.length = _controller->StateLength(_state);
    info.normalizedTime = NormalizedTime();
    info.speed = s.speed;
    info.loop = _controller->StateLoops(_state);
    return info;
}

// Collects the event handlers and the drawing target from the components of this object. During an
// advance it only leaves a note, because the handler tables may be in use by the events being
// fired.
void Animator::Rebind() {
    if (_advancing) {
        _rebindPending = true;
        return;
    }
    _target = nullptr;
    _targetOwner.Reset();
    // The entries and their tables are reused: an object shown again (a pooled label,
    // a farmer leaving a hut) rebinds without allocating.
    size_t receivers = 0;
    for (const auto& c : GetGameObject().Components()) {
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get())) {
            if (receivers == _receivers.size()) _receivers.emplace_back();
            Receiver& entry = _receivers[receivers++];
            entry.owner = c.get();
            entry.receiver = r;
            // Clears what the entry held from an earlier bind; otherwise each enable would add the
            // same handlers again.
            entry.table.Clear();
            r->RegisterAnimationEvents(entry.table);
        }
        // The first component that is a target wins. The same component may be both receiver and
        // target, so this is checked apart from the cast above.
        if (!_target) {
            if (auto* t = dynamic_cast<AnimationTarget*>(c.get())) {
                _target = t;
                _targetOwner = c.get();
            }
        }
    }
    // Drops entries left from an earlier bind that found more receivers; their owners may be gone.
    _receivers.resize(receivers);
    // RebindIfChanged compares this count with the current one to notice added or removed
    // components.
    _boundComponents = GetGameObject().Components().size();
    _bound = true;
    // The target may be a new one that has received nothing yet, so colour and picture count as
    // unsent.
    _colorSent = _spriteSent = false;
}

void Animator::RebindIfChanged() {
    if (!_bound || _boundComponents != GetGameObject().Components().size()) Rebind();
}

// Writes the animator's state as JSON. Without a controller the names are empty strings and
// "parameters" is an empty object, so the keys are present either way.
void Animator::Describe(nlohmann::json& out) const {
    out["controller"] = _controller ? _controller->Name() : std::string();
    AnimatorStateInfo info = CurrentStateInfo();
    out["state"] = std::string(info.name);
    out["normalizedTime"] = info.normalizedTime;
    out["speed"] = _speed;
    nlohmann::json params = nlohmann::json::object();
    if (_controller) {
        for (size_t i = 0; i < _params.size(); ++i) {
            const AnimatorParameter& p = _controller->Parameters()[i];
            switch (p.type) {
                case AnimatorParameterType::Float:
                    params[p.name] = _params[i].f;
                    break;
                case AnimatorParameterType::Int:
                    params[p.name] = _params[i].i;
                    break;
                // Bool and Trigger both keep their value in `b`.
                default:
                    params[p.name] = _params[i].b;
                    break;
            }
        }
    }
    out["parameters"] = std::move(params);
}

}  // namespace dusk
