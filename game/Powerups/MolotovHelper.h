#pragma once
// Relays the bottle's animation events from its animated child: "Hide" ends the
// bottle (back to the pool); "DamageEnemies" does nothing (the damage falls on
// arrival).
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class Molotov;

class MolotovHelper : public Component, public AnimationEventReceiver {
public:
    Ref<Molotov> molotov;

    void Hide();
    void DamageEnemies() {}
    void RegisterAnimationEvents(AnimationEventTable& table) override;
};

}  // namespace dusk::game
