#pragma once
// Relays the hut's nuke-launcher animation: "StartShooting" starts the hut's
// throws, "Hide" puts the launcher away.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class Hut;

class HutNukeHelper : public Component, public AnimationEventReceiver {
public:
    Ref<Hut> hut;

    void StartShooting();
    void Hide();
    void RegisterAnimationEvents(AnimationEventTable& table) override;
};

}  // namespace dusk::game
