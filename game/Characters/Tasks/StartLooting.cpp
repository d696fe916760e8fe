/*
 * Sets the worker's Loot flag, if worker and animator exist, and succeeds in the same update, so
 * the tree never waits here.
 */
#include "game/Characters/Tasks/StartLooting.h"

#include "engine/animation/Animator.h"

namespace dusk::game {

namespace {
constexpr int kLoot = Animator::StringToHash("Loot");
constexpr int kSpecial = Animator::StringToHash("Special");
}  // namespace

TaskStatus StartLooting::OnUpdate() {
    Worker* w = worker.Value().Get();
    if (w && w->animator) w->animator->SetBool(kLoot, true);
    return TaskStatus::Success;
}

}  // namespace dusk::game
