#pragma once
// Implemented by components that take clip events: an Animator calls the
// handlers of every receiver component on its own object. A relay such as the
// enemy's animation helper is a receiver that forwards to its owner.
#include "engine/animation/AnimationEventTable.h"
#include "engine/animation/AnimatorStateInfo.h"

namespace dusk {

class Animator;

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Adds this component's handlers; called when an Animator on the same
    /// object binds (on enable, and when the object's components change).
    virtual void RegisterAnimationEvents(AnimationEventTable& table) = 0;
    /// A state began playing (a transition, Play, or the controller starting);
    /// called in the Animation phase.
    virtual void OnAnimatorStateEnter(Animator&, const AnimatorStateInfo&) {}
};

}  // namespace dusk
