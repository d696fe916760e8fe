#pragma once
// The relay on an animated label: its animation's "Hide" event hides the
// object it names (the label's root, which returns a pooled label).
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class AnimationHelper : public Component, public AnimationEventReceiver {
public:
    Ref<GameObject> objectToHide;

    void Hide();
    void RegisterAnimationEvents(AnimationEventTable& table) override;
};

}  // namespace dusk::game
