#pragma once
// Plays an AnimatorController on its object: holds the parameter values, the
// state being played and its time, takes transitions, applies the current
// clip's pose to the transform (offset, rotation, scale, relative to the rest
// pose taken when first enabled) and to an AnimationTarget on the same object
// (tint, alpha, picture), and fires the clip's events.
//
// The AnimatorService advances every enabled Animator once per frame in the
// Animation phase (after Update and routines, before LateUpdate); parameters set
// during Update are seen in the same frame. Each clip event fires exactly once
// per pass of its clip, also when a long frame jumps over its time. Events call
// the handlers of the AnimationEventReceiver components of this object, and
// handlers set with SetEventHandler.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimationName.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace dusk {

class AnimatorService;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    /// The controller is loaded at Awake through the World's AnimatorService.
    explicit Animator(std::string controllerPath);
    ~Animator() override;

    /// The identifier of a parameter or state name; game code keeps these in constants.
    static constexpr int StringToHash(std::string_view name) { return AnimationNameHash(name); }

    /// Advance on real time instead of scaled game time (menus that must move
    /// whatever the game speed).
    bool useUnscaledTime = false;

    /// Switches the controller (an animation set). Parameters keep their values
    /// where the new controller has one of the same name and type; the state of
    /// the same name keeps playing at the same normalized time, else the new
    /// default state begins. nullptr stops the animator. Takes effect after the
    /// current advance when called from an event handler.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Loads through the World's AnimatorService and sets it; false when it cannot be used.
    bool LoadController(const std::string& path);
    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

    // Parameters, by hash or by name. Unknown names and wrong types are ignored
    // with one warning per name.
    void SetBool(int hash, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(Named(name), value); }
    bool GetBool(int hash) const;
    bool GetBool(std::string_view name) const { return GetBool(Named(name)); }
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Named(name), value); }
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(Named(name)); }
    void SetInteger(int hash, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(Named(name), value); }
    int GetInteger(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(Named(name)); }
    /// Sets a trigger; it stays set until a transition that tests it is taken.
    void SetTrigger(int hash);
    void SetTrigger(std::string_view name) { SetTrigger(Named(name)); }
    void ResetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(Named(name)); }
    /// Whether a trigger is set and not yet used.
    bool IsTriggerSet(int hash) const;
    bool HasParameter(int hash) const;

    /// Playback speed multiplier, ≥ 0; 0 freezes time and events (transitions
    /// on parameters still happen).
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed > 0.0f ? speed : 0.0f; }

    /// Jumps to a state at a normalized time (0 = its start, 0.5 = half a pass).
    void Play(int stateHash, float normalizedTime = 0.0f);
    void Play(std::string_view state, float normalizedTime = 0.0f) {
        Play(StringToHash(state), normalizedTime);
    }
    AnimatorStateInfo CurrentStateInfo() const;
    bool IsInState(int stateHash) const;
    bool IsInState(std::string_view state) const { return IsInState(StringToHash(state)); }

    /// A handler of this animator's own, beside the receivers' (replaces one of the same name).
    /// The handler takes (const AnimationEvent&) or nothing.
    template <class F>
    void SetEventHandler(std::string_view function, F&& handler) {
        _handlers.Set(function, std::forward<F>(handler));
    }
    /// Collects the receivers and the target of the object again (done on
    /// enable and when the object's component count changes).
    void Rebind();
    /// Takes the transform's current local values as the pose clips move from.
    void CaptureRestPose();

    /// Advances by `seconds` of frame time (before Speed): transitions, time,
    /// events, pose. The service calls it; tests may call it directly.
    void Advance(float seconds);

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorService;

    struct ParamValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Receiver {
        Ref<Component> owner;
        AnimationEventReceiver* receiver = nullptr;
        AnimationEventTable table;
    };

    void ApplyController(std::shared_ptr<const AnimatorController> controller);
    int Param(int hash, AnimatorParameterType type, const char* what) const;
    void Warn(int hash, std::string_view what) const;
    /// The hash of a parameter name, warning (once) with the name when it is unknown.
    int Named(std::string_view name) const;
    void EnterState(int state, float normalizedTime);
    const AnimatorTransition* FindTransition(float normalizedTime) const;
    const AnimatorTransition* FindExitTransition(float from, float to) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool Take(const AnimatorTransition& t);
    bool NotifyEnter();
    bool AdvanceState(float seconds);
    bool FireWindow(float from, float to);
    void Dispatch(const AnimationEvent& e);
    void ApplyPose();
    void RebindIfChanged();
    float NormalizedTime() const {
        return static_cast<float>(_pass) + _passTime / _controller->StateLength(_state);
    }
    bool StillOn(uint32_t serial) const { return _serial == serial && IsActiveAndEnabled(); }

    std::shared_ptr<const AnimatorController> _controller;
    std::shared_ptr<const AnimatorController> _pendingController;
    bool _hasPendingController = false;
    std::string _controllerPath;
    std::vector<ParamValue> _params;
    std::vector<ParamValue> _oldParams;  // ApplyController's scratch
    float _speed = 1.0f;

    int _state = -1;
    int _pass = 0;             // whole passes of a looping state
    float _passTime = 0.0f;    // seconds into the pass (past the length for a finished one-shot)
    float _firedUpTo = -1.0f;  // events at or before this time of the pass have fired
    bool _enterPending = false;
    uint32_t _serial = 0;  // bumped by every state or controller change
    bool _advancing = false;

    std::vector<Receiver> _receivers;
    AnimationEventTable _handlers;
    Ref<Component> _targetOwner;
    AnimationTarget* _target = nullptr;
    size_t _boundComponents = 0;
    bool _bound = false;
    bool _rebindPending = false;

    Vector3 _restPosition;
    float _restRotation = 0.0f;
    Vector3 _restScale{1.0f, 1.0f, 1.0f};
    bool _restCaptured = false;
    Color _lastColor;
    const std::string* _lastSprite = nullptr;
    bool _colorSent = false;
    bool _spriteSent = false;

    mutable std::vector<int> _warned;  // names already warned about, by hash
    AnimatorService* _service = nullptr;
    int _serviceIndex = -1;
};

}  // namespace dusk
