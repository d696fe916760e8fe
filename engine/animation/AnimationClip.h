#pragma once
// One animation: a length, whether it loops, keyframed tracks of the visible
// properties and the events it fires. Part of an AnimatorController asset
// (format in engine/animation/README.md).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/AnimationEvent.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace dusk {

/// Bits of the properties a clip (or any clip of a controller) animates.
enum AnimatedProperty : uint32_t {
    kAnimatesOffset = 1u << 0,
    kAnimatesRotation = 1u << 1,
    kAnimatesScale = 1u << 2,
    kAnimatesTint = 1u << 3,
    kAnimatesAlpha = 1u << 4,
    kAnimatesSprite = 1u << 5,
    kAnimatesTransform = kAnimatesOffset | kAnimatesRotation | kAnimatesScale,
    kAnimatesTarget = kAnimatesTint | kAnimatesAlpha | kAnimatesSprite,
};

/// The animated values at one moment; a property the clip has no track for
/// keeps its rest value (no offset, no rotation, scale 1, white, opaque, own picture).
struct AnimationPose {
    Vector2 offset{0.0f, 0.0f};           ///< added to the rest local position
    float rotation = 0.0f;                ///< degrees added to the rest local rotation
    Vector2 scale{1.0f, 1.0f};            ///< multiplies the rest local scale
    Color tint = Color::White();          ///< multiplies the target's own colour
    float alpha = 1.0f;                   ///< multiplies the tint's alpha
    const std::string* sprite = nullptr;  ///< picture to show; nullptr = the target's own
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  ///< seconds, > 0
    bool loop = false;
    std::vector<AnimationEvent> events;  ///< ordered by time
    AnimationCurve offset{2};
    AnimationCurve rotation{1};
    AnimationCurve scale{2};
    AnimationCurve tint{4};
    AnimationCurve alpha{1};
    std::vector<std::pair<float, std::string>> sprites;  ///< picture keys, ordered by time

    uint32_t AnimatedMask() const;
    /// The pose at `time` seconds (clamped to [0, length]).
    AnimationPose Sample(float time) const;

    /// Reads a clip from its JSON object; false with `error` set on a fault.
    static bool FromJson(const nlohmann::json& j, std::string name, AnimationClip& out,
                         std::string& error);
};

}  // namespace dusk
