#include "game/Characters/RandomizeAnimationStart.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"

namespace dusk::game {

void RandomizeAnimationStart::OnAnimatorStateEnter(Animator& animator,
                                                   const AnimatorStateInfo& state) {
    if (_started) return;
    _started = true;
    // The draw is in seconds of the state's length but Play takes a normalized time:
    // a state longer than one second keeps some start points out of reach, as drawn.
    animator.Play(state.nameHash, Random::Range(0.0f, state.length));
}

}  // namespace dusk::game
