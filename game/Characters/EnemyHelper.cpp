/*
 * Turns named animation clip events into calls on the linked zombie. RegisterAnimationEvents fills
 * the event table, and its handlers lead to the forwarding methods, which do nothing when no
 * zombie is linked.
 */
#include "game/Characters/EnemyHelper.h"

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationEventTable.h"
#include "game/Characters/Enemy.h"

namespace dusk::game {

void EnemyHelper::Attack() {
    if (enemy) enemy->Attack();
}

void EnemyHelper::Hide() {
    if (enemy) enemy->Hide();
}

void EnemyHelper::ShowParticles(ParticlesType type) {
    if (enemy) enemy->ShowParticles(type);
}

void EnemyHelper::HideParticles(ParticlesType type) {
    if (enemy) enemy->HideParticles(type);
}

void EnemyHelper::HideShowParticles(ParticlesType type) {
    if (enemy) enemy->HideShowParticles(type);
}

void EnemyHelper::RegisterAnimationEvents(AnimationEventTable& table) {
    // The effect events carry a ParticlesType as their integer, so -1 selects Walk and 2 selects
    // Death.
    auto type = [](const AnimationEvent& e) { return static_cast<ParticlesType>(e.intParameter); };
    // The handlers capture this, so the table must not call them after the helper is gone.
    table.Add("Attack", [this] { Attack(); })
        .Add("Hide", [this] { Hide(); })
        .Add("ShowParticles", [this, type](const AnimationEvent& e) { ShowParticles(type(e)); })
        .Add("HideParticles", [this, type](const AnimationEvent& e) { HideParticles(type(e)); })
        .Add("HideShowParticles",
             [this, type](const AnimationEvent& e) { HideShowParticles(type(e)); });
}

}  // namespace dusk::game
