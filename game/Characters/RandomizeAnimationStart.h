#pragma once
// Lets many characters' looping animations run out of step: the first time the
// animator on its object enters a state, the state restarts at a random point.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"

namespace dusk::game {

class RandomizeAnimationStart : public Component, public AnimationEventReceiver {
public:
    bool Started() const { return _started; }

    void RegisterAnimationEvents(AnimationEventTable&) override {}
    void OnAnimatorStateEnter(Animator& animator, const AnimatorStateInfo& state) override;

private:
    bool _started = false;
};

}  // namespace dusk::game
