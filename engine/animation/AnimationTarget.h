#pragma once
// What an Animator draws through besides the transform: a picture's tint,
// alpha and picture swaps. A sprite renderer (or a small game component that
// forwards to one) implements this; the Animator finds it on its own object.
#include <string_view>

#include "engine/core/Color.h"

namespace dusk {

class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;
    /// The animated tint, alpha included; it multiplies the target's own colour
    /// (white = unchanged). Called when it changes.
    virtual void SetAnimatedColor(const Color& color) = 0;
    /// The picture the clip shows; empty = the target's own picture again.
    /// Called when it changes.
    virtual void SetAnimatedSprite(std::string_view sprite) = 0;
};

}  // namespace dusk
