#pragma once
// Takes a popup animation's alpha into the popup's CanvasGroup, so the whole
// window fades with its clip.
#include <string_view>

#include "engine/animation/AnimationTarget.h"
#include "engine/core/Component.h"

namespace dusk::game {

class UIPopupFade : public Component, public AnimationTarget {
public:
    /// The controller every popup plays.
    static constexpr const char* kController = "animations/popup.json";

    /// Puts the open and close animation on a popup's root (after UIPopup::MakeRoot).
    static void AddTo(GameObject& root);

    void SetAnimatedColor(const Color& color) override;
    void SetAnimatedSprite(std::string_view) override {}
};

}  // namespace dusk::game
