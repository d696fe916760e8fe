#pragma once
#include <string_view>

namespace dusk {

/// The state an Animator is playing.
struct AnimatorStateInfo {
    int nameHash = 0;             ///< AnimationNameHash of the state's name
    std::string_view name;        ///< valid while the controller is set
    float length = 0.0f;          ///< seconds of one pass
    float normalizedTime = 0.0f;  ///< passes since the state began (1.5 = one and a half)
    float speed = 1.0f;           ///< the state's own speed multiplier
    bool loop = false;
};

}  // namespace dusk
