// The Animator's frame: transitions, time, clip events and the pose.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace dusk {
namespace {

// A frame longer than this many passes of a looping clip skips the rest
// without their events: only a clip of a few milliseconds can get there.
constexpr int kMaxPassesPerFrame = 64;

}  // namespace

// Starts a state without running any callback; the enter notification stays pending until Take or
// the next Advance delivers it. A looping state splits the time into whole passes and a remainder:
// 1.25 on a 2 s clip gives pass 1 at 0.5 s. A one-shot keeps it all in _passTime, 2.5 s here.
void Animator::EnterState(int state, float normalizedTime) {
    _state = state;
    float length = _controller->StateLength(state);
    if (_controller->StateLoops(state)) {
        _pass = static_cast<int>(std::floor(normalizedTime));
        _passTime = (normalizedTime - static_cast<float>(_pass)) * length;
    } else {
        _pass = 0;
        _passTime = normalizedTime * length;
    }
    // Events at the very moment the state starts belong to it, so the next
    // advance includes that moment.
    _firedUpTo = std::nextafter(_passTime, -1.0f);
    _enterPending = true;
    ++_serial;
}

// All conditions must hold, so a transition with an empty list passes. Greater and Less compare as
// float, with an Int parameter converted first.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& v = _params[c.parameter];
        bool numericInt = _controller->Parameters()[c.parameter].type == AnimatorParameterType::Int;
        float x = numericInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::IsTrue:
                holds = v.b;
                break;
            case AnimatorCondition::Mode::IsFalse:
                holds = !v.b;
                break;
            case AnimatorCondition::Mode::Greater:
                holds = x > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                holds = x < c.threshold;
                break;
            case AnimatorCondition::Mode::Equals:
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorCondition::Mode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// The first match wins: any-state transitions are tried before the state's own, both in priority
// order. An exit time is only a lower bound here, so 0.8 blocks at 0.75 but passes at 0.8 and at
// 3.2.
const AnimatorTransition* Animator::FindTransition(float normalizedTime) const {
    const auto& all = _controller->Transitions();
    for (int i : _controller->AnyStateTransitions()) {
        const AnimatorTransition& t = all[i];
        if (t.to == _state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && normalizedTime < t.exitTime) continue;
        if (ConditionsHold(t)) return &t;
    }
    for (int i : _controller->States()[_state].transitions) {
        const AnimatorTransition& t = all[i];
        if (t.hasExitTime && normalizedTime < t.exitTime) continue;
        if (ConditionsHold(t)) return &t;
    }
    return nullptr;
}

// Looks ahead over the stretch of the state that this frame would play. The window leaves out its
// start because Advance has already let FindTransition test the exit times up to there.
const AnimatorTransition* Animator::FindExitTransition(float from, float to) const {
    // The earliest exit time reached within (from, to] whose conditions hold.
    const AnimatorTransition* best = nullptr;
    const auto& all = _controller->Transitions();
    auto consider = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime || t.exitTime <= from || t.exitTime > to) return;
        // On a tie the one considered first stays, so an any-state transition beats the state's
        // own. Between 0.9 and 1.1, an exit at 0.95 beats one at 1.0 in whichever order they come.
        if (best && best->exitTime <= t.exitTime) return;
        if (ConditionsHold(t)) best = &t;
    };
    for (int i : _controller->AnyStateTransitions())
        if (all[i].to != _state || all[i].canTransitionToSelf) consider(all[i]);
    for (int i : _controller->States()[_state].transitions) consider(all[i]);
    return best;
}

// Triggers are cleared before the enter callbacks run, so a callback can set the same trigger
// again for a later transition. A false result means a callback ended this state's turn, and the
// caller drops the rest of the step.
bool Animator::Take(const AnimatorTransition& t) {
    // A trigger is used up by the transition it lets through.
    for (const AnimatorCondition& c : t.conditions)
        if (_controller->Parameters()[c.parameter].type == AnimatorParameterType::Trigger)
            _params[c.parameter].b = false;
    EnterState(t.to, t.offset);
    return NotifyEnter();
}

bool Animator::NotifyEnter() {
    _enterPending = false;
    uint32_t serial = _serial;
    AnimatorStateInfo info = CurrentStateInfo();
    // Walking by index, with the size read anew each turn, stays valid if a callback adds a
    // receiver and the vector reallocates.
    for (size_t i = 0; i < _receivers.size(); ++i) {
        if (!_receivers[i].owner) continue;
        _receivers[i].receiver->OnAnimatorStateEnter(*this, info);
        if (!StillOn(serial)) return false;
    }
    return true;
}

// A transition already due is taken first and its new state gets the whole step; otherwise one
// whose exit time falls inside the step splits it. Advance takes at most one transition per call.
// Once a callback makes a step return false, the remaining time is not played, but the pose and
// the postponed work below still follow.
void Animator::Advance(float seconds) {
    if (!_controller || _state < 0) return;
    RebindIfChanged();
    _advancing = true;
    const float step = std::max(0.0f, seconds) * _speed;
    bool on = !_enterPending || NotifyEnter();
    if (on) {
        if (const AnimatorTransition* t = FindTransition(NormalizedTime())) {
            on = Take(*t) && AdvanceState(step);
        } else {
            const AnimatorState& s = _controller->States()[_state];
            float rate = s.speed / _controller->StateLength(_state);  // passes per second
            float n0 = NormalizedTime();
            const AnimatorTransition* e = step > 0.0f && rate > 0.0f && s.hasExitTimes
                                              ? FindExitTransition(n0, n0 + step * rate)
                                              : nullptr;
            if (e) {
                // This is in seconds before the state's speed, which AdvanceState applies itself.
                // A 2 s clip at speed 1 has a rate of 0.5; from 0.9 with a step of 0.4 s, an exit
                // at 1.0 comes after 0.2 s and the new state gets the other 0.2 s.
                float before = (e->exitTime - n0) / rate;
                on = AdvanceState(before) && Take(*e) && AdvanceState(step - before);
            } else {
                on = AdvanceState(step);
            }
        }
    }
    _advancing = false;
    if (IsActiveAndEnabled()) ApplyPose();
    // Rebinds and controller swaps put off during the step happen here, when nothing above still
    // refers to the current controller's states or transitions.
    if (_rebindPending) {
        _rebindPending = false;
        Rebind();
    }
    if (_hasPendingController) {
        _hasPendingController = false;
        ApplyController(std::move(_pendingController));
        _pendingController.reset();
    }
    (void)on;
}

bool Animator::AdvanceState(float seconds) {
    const AnimatorState& s = _controller->States()[_state];
    float dt = seconds * s.speed;
    // Written this way round so that NaN is turned away along with zero and negative time.
    if (!(dt > 0.0f)) return true;
    const float length = _controller->StateLength(_state);
    float t1 = _passTime + dt;
    if (!_controller->StateLoops(_state)) {
        // A one-shot's time runs on past its length, so exit times above 1 can still be reached;
        // only the event window stops at the end.
        _passTime = t1;
        float to = std::min(t1, length);
        return to <= _firedUpTo || FireWindow(_firedUpTo, to);
    }
    // With a 0.5 s clip at 0.4 s and dt 0.7, t1 starts at 1.1: the loop finishes two passes, and
    // the third is left at 0.1 s.
    int passes = 0;
    while (t1 >= length) {
        // Finish this pass, then begin the next one with all its events due again.
        _passTime = length;
        // After a false result the playback fields may describe a newly entered state, so they
        // must not be touched.
        if (!FireWindow(_firedUpTo, length)) return false;
        t1 -= length;
        ++_pass;
        _passTime = 0.0f;
        _firedUpTo = -1.0f;
        // The passes left over are still counted, only without events. For a clip of 1/128 s and
        // t1 of 1.0, the first 64 passes use 0.5 s and the other 64 are added at once.
        if (++passes == kMaxPassesPerFrame) {
            _pass += static_cast<int>(t1 / length);
            t1 = std::fmod(t1, length);
        }
    }
    _passTime = t1;
    return FireWindow(_firedUpTo, t1);
}

// Fires the events in (from, to], which relies on the clip's events being sorted by time. Since
// from is a copy, several events at the same moment all fire although _firedUpTo moves with the
// first.
bool Animator::FireWindow(float from, float to) {
    const int clip = _controller->States()[_state].clip;
    if (clip < 0) {
        _firedUpTo = std::max(_firedUpTo, to);
        return true;
    }
    const std::vector<AnimationEvent>& events = _controller->Clips()[clip].events;
    for (const AnimationEvent& e : events) {
        if (e.time <= from) continue;
        if (e.time > to) break;
        // Recorded before the handlers run, so an event that interrupts the window already counts
        // as delivered.
        _firedUpTo = e.time;
        uint32_t serial = _serial;
        Dispatch(e);
        if (!StillOn(serial)) return false;
    }
    _firedUpTo = std::max(_firedUpTo, to);
    return true;
}

void Animator::Dispatch(const AnimationEvent& e) {
    bool handled = false;
    if (const auto* h = _handlers.Find(e.functionHash)) {
        (*h)(e);
        handled = true;
    }
    for (size_t i = 0; i < _receivers.size(); ++i) {
        if (!_receivers[i].owner) continue;
        if (const auto* h = _receivers[i].table.Find(e.functionHash)) {
            (*h)(e);
            handled = true;
        }
    }
    // The clip index is valid here: FireWindow has checked it, and with nothing handled no handler
    // could have changed the state.
    if (!handled)
        Warn(e.functionHash,
             fmt::format("no handler for event '{}' of clip '{}'", e.function,
                         _controller->Clips()[_controller->States()[_state].clip].name));
}

void Animator::ApplyPose() {
    const uint32_t mask = _controller->AnimatedMask();
    if (!mask) return;
    const int clip = _controller->States()[_state].clip;
    AnimationPose pose;
    if (clip >= 0) {
        const AnimationClip& c = _controller->Clips()[clip];
        // A one-shot holds its last moment, since its _passTime may lie beyond the clip's end.
        pose = c.Sample(c.loop ? _passTime : std::min(_passTime, c.length));
    }
    // Every property any clip of the controller animates is written, so a state
    // without a track for it shows the rest value rather than the last state's.
    if (mask & kAnimatesTransform) {
        Transform& t = GetTransform();
        if (mask & kAnimatesOffset)
            t.SetLocalPosition(_restPosition + Vector3(pose.offset.x, pose.offset.y, 0.0f));
        if (mask & kAnimatesRotation) t.SetLocalRotation(_restRotation + pose.rotation);
        if (mask & kAnimatesScale)
            t.SetLocalScale(
                {_restScale.x * pose.scale.x, _restScale.y * pose.scale.y, _restScale.z});
    }
    if (!(mask & kAnimatesTarget) || !_target || !_targetOwner) return;
    if (mask & (kAnimatesTint | kAnimatesAlpha)) {
        // The two alphas multiply: a tint alpha of 0.5 with an alpha track at 0.5 sends 0.25. The
        // target is called only for the first colour and for changes.
        Color c = pose.tint.WithAlpha(pose.tint.a * pose.alpha);
        if (!_colorSent || !(c == _lastColor)) {
            _lastColor = c;
            _colorSent = true;
            _target->SetAnimatedColor(c);
        }
    }
    if ((mask & kAnimatesSprite) && (!_spriteSent || pose.sprite != _lastSprite)) {
        _lastSprite = pose.sprite;
        _spriteSent = true;
        _target->SetAnimatedSprite(pose.sprite ? std::string_view(*pose.sprite)
                                               : std::string_view());
    }
}

}  // namespace dusk
