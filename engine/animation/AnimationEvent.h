#pragma once
#include <string>

namespace dusk {

/// A call a clip makes at a moment of its timeline: the handler named
/// `function` on the animated object, with the optional arguments.
struct AnimationEvent {
    float time = 0.0f;     ///< seconds from the clip's start, in [0, length]
    std::string function;  ///< handler name, e.g. "Attack"
    int functionHash = 0;  ///< AnimationNameHash(function)
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
};

}  // namespace dusk
