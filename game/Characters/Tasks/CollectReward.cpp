/*
 * OnStart halts the farmer and starts the reward animation, OnUpdate waits for gatheredGold to
 * clear, and OnEnd gives movement back.
 */
#include "game/Characters/Tasks/CollectReward.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavAgent.h"

namespace dusk::game {

namespace {
constexpr int kWalk = Animator::StringToHash("Walk");
constexpr int kReward = Animator::StringToHash("Reward");
constexpr int kRewardType = Animator::StringToHash("RewardType");
}  // namespace

void CollectReward::OnStart() {
    Farmer* f = farmer.Value().Get();
    if (!f) return;
    if (f->AI()) f->AI()->canMove = false;
    if (f->animator && f->animator->Controller()) {
        // The random type is set before the Reward flag, so it is already in place when the
        // animator reacts to the flag.
        f->animator->SetFloat(kRewardType, Random::Value());
        f->animator->SetBool(kReward, true);
        f->animator->SetBool(kWalk, false);
    } else {
        // Nothing will play the reward: pocket it at once.
        f->OnMoneyInPocketComplete();
    }
}

TaskStatus CollectReward::OnUpdate() {
    const Farmer* f = farmer.Value().Get();
    if (!f) return TaskStatus::Failure;
    return f->gatheredGold ? TaskStatus::Running : TaskStatus::Success;
}

void CollectReward::OnEnd() {
    Farmer* f = farmer.Value().Get();
    // Runs after an interruption too, so a farmer that is turning or dead has to be left halted
    // here.
    if (f && f->AI() && !f->transformingToEnemy && !f->Died()) f->AI()->canMove = true;
}

}  // namespace dusk::game
