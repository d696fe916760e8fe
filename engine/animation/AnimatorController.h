#pragma once
// An animator controller asset: parameters, states playing clips, and the
// transitions between them (format in engine/animation/README.md). Immutable
// and shared by every Animator that runs it. An override asset names a base
// controller and replaces some of its clips, keeping states, parameters and
// transitions: the "animation set" of a character can be swapped that way.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/JsonAsset.h"

namespace dusk {

enum class AnimatorParameterType : uint8_t { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

/// One test of a transition; `parameter` indexes the controller's parameters.
struct AnimatorCondition {
    enum class Mode : uint8_t { IsTrue, IsFalse, Greater, Less, Equals, NotEqual };
    int parameter = 0;
    Mode mode = Mode::IsTrue;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  ///< state index; -1 = from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< normalized time of the source state (1 = one pass)
    float offset = 0.0f;    ///< normalized time the destination starts at
    /// Any-state transitions only: may it re-enter the state that is playing.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    int clip = -1;                 ///< index into Clips(); -1 = an empty state of 1 s
    float speed = 1.0f;            ///< multiplies the Animator's speed
    std::vector<int> transitions;  ///< indices into Transitions(), in priority order
    /// Some transition out of this state (its own or an any-state one) has an exit time.
    bool hasExitTimes = false;
};

class AnimatorController {
public:
    /// How a controller file's faults are logged, by whoever reads one.
    static constexpr JsonAsset kAsset{"Animation", "controller", "its animators stay still"};
    /// Loads the controller a "base" key names (path as written in the asset).
    using BaseLoader = std::function<std::shared_ptr<const AnimatorController>(const std::string&)>;

    /// Parses a controller. On any fault logs one error line naming `source`
    /// and returns nullptr; an Animator with no controller does nothing.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text,
                                                           const std::string& source,
                                                           const BaseLoader& loadBase = {});
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& document,
                                                              const std::string& source,
                                                              const BaseLoader& loadBase = {});
    /// Reads a file; a "base" is read relative to the file's folder.
    static std::shared_ptr<const AnimatorController> LoadFile(const std::string& path);

    const std::string& Name() const { return _name; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    /// Indices of the any-state transitions, in priority order.
    const std::vector<int>& AnyStateTransitions() const { return _anyTransitions; }
    const std::vector<AnimationClip>& Clips() const { return _clips; }
    int DefaultState() const { return _defaultState; }
    /// Every property any clip animates (these are written every frame).
    uint32_t AnimatedMask() const { return _animatedMask; }

    /// Index of the parameter with that hash, or -1.
    int FindParameter(int hash) const;
    /// Index of the state with that hash, or -1.
    int FindState(int hash) const;
    int FindClip(std::string_view name) const;
    /// Length in seconds of state `i` (its clip's, or 1 for an empty state).
    float StateLength(int i) const {
        const int clip = _states[i].clip;
        return clip < 0 ? 1.0f : _clips[clip].length;
    }
    bool StateLoops(int i) const {
        const int clip = _states[i].clip;
        return clip >= 0 && _clips[clip].loop;
    }

private:
    friend class ControllerParser;

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<int> _anyTransitions;
    std::vector<AnimationClip> _clips;
    int _defaultState = 0;
    uint32_t _animatedMask = 0;
};

}  // namespace dusk
