#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/animation/AnimationTarget.h"
#include "engine/core/Component.h"

namespace dusk {

/// An AnimationTarget that hands the animated colour and picture to functions
/// the game binds, e.g. to a sprite renderer of the same object.
class CallbackAnimationTarget : public Component, public AnimationTarget {
public:
    std::function<void(const Color&)> onColor;
    std::function<void(std::string_view)> onSprite;

    void SetAnimatedColor(const Color& color) override {
        if (onColor) onColor(color);
    }
    void SetAnimatedSprite(std::string_view sprite) override {
        if (onSprite) onSprite(sprite);
    }
};

}  // namespace dusk
