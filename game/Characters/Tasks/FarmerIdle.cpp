/*
 * OnStart draws a waiting time and halts the farmer, OnUpdate counts it down in game time and
 * turns the walk animation back on, and OnEnd restores movement.
 */
#include "game/Characters/Tasks/FarmerIdle.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"

namespace dusk::game {

namespace {
constexpr int kWalk = Animator::StringToHash("Walk");
}  // namespace

void FarmerIdle::OnStart() {
    _timer = 0.0f;
    // Drawn anew at each start; the default limits give between 0 and 0.5 seconds.
    _idleTime = Random::Range(minIdleTime, maxIdleTime);
    Farmer* f = farmer.Value().Get();
    if (!f) return;
    if (f->animator) f->animator->SetBool(kWalk, false);
    if (f->AI()) f->AI()->canMove = false;
}

TaskStatus FarmerIdle::OnUpdate() {
    _timer += Time::DeltaTime();
    // A drawn time of 0 finishes on the first update.
    if (_timer < _idleTime) return TaskStatus::Running;
    if (Farmer* f = farmer.Value().Get(); f && f->animator) f->animator->SetBool(kWalk, true);
    return TaskStatus::Success;
}

void FarmerIdle::OnEnd() {
    // Also when interrupted; a turning or dying farmer stays where it is.
    Farmer* f = farmer.Value().Get();
    if (f && f->AI() && !f->transformingToEnemy && !f->Died()) f->AI()->canMove = true;
}

}  // namespace dusk::game
