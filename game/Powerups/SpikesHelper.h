#pragma once
// Relays each strike of the spikes' animation to the spikes it serves.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class Spikes;

class SpikesHelper : public Component, public AnimationEventReceiver {
public:
    Ref<Spikes> spikes;

    void DamageEnemies();
    void RegisterAnimationEvents(AnimationEventTable& table) override;
};

}  // namespace dusk::game
