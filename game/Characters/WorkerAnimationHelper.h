#pragma once
// The relay on a farmer's animated picture: the clip events of its animations
// (the end of turning, of dying, of the reward) call its farmer.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class Farmer;

class WorkerAnimationHelper : public Component, public AnimationEventReceiver {
public:
    Ref<Farmer> farmer;

    void RegisterAnimationEvents(AnimationEventTable& table) override;
};

}  // namespace dusk::game
