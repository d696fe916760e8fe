#pragma once
// The relay on a zombie's animated body: the clip events of its animations
// (the attack's impact, the end of the death, the effects) call its zombie.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Characters/EnemyKinds.h"

namespace dusk::game {

class Enemy;

class EnemyHelper : public Component, public AnimationEventReceiver {
public:
    Ref<Enemy> enemy;

    void Attack();
    void Hide();
    void ShowParticles(ParticlesType type);
    void HideParticles(ParticlesType type);
    void HideShowParticles(ParticlesType type);

    void RegisterAnimationEvents(AnimationEventTable& table) override;
};

}  // namespace dusk::game
