/*
 * Hands the goal to the navigation agent and waits for it to arrive. The start sets the
 * destination, updates renew it when the goal shifts, and the end drops the path, also after an
 * interruption.
 */
#include "game/Characters/Tasks/MoveToTarget.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavAgent.h"

namespace dusk::game {

namespace {
constexpr int kWalk = Animator::StringToHash("Walk");
}  // namespace

void MoveToTarget::OnAwake() {
    // Looked up once; a character without an agent fails at every update.
    _agent = GetGameObject().GetComponent<NavAgent>();
}

Vector3 MoveToTarget::Goal() const {
    if (usePosition) return targetPosition.Value();
    const Transform* t = target.Value().Get();
    return t ? t->Position() : Vector3{};
}

void MoveToTarget::OnStart() {
    if (!_agent || (!usePosition && !target.Value())) return;
    _goal = Goal();
    _agent->SetDestination(_goal.XY());
    if (animator.Value()) animator.Value()->SetBool(kWalk, true);
}

TaskStatus MoveToTarget::OnUpdate() {
    if (!_agent || (!usePosition && !target.Value())) return TaskStatus::Failure;
    // A target that moves is followed; a still one costs no new search.
    const Vector3 goal = Goal();
    // Adds the shifts in x and y: 0.03 in both makes 0.06 and starts a new search, 0.02 in both
    // does not.
    if (std::abs(goal.x - _goal.x) + std::abs(goal.y - _goal.y) > 0.05f) {
        _goal = goal;
        _agent->SetDestination(goal.XY());
    }
    // Arrival is not judged until the search has finished.
    if (_agent->PathPending()) return TaskStatus::Running;
    // The end of an incomplete path counts as arrival, so a goal that cannot be reached does not
    // keep the task running.
    const bool arrived =
        _agent->ReachedDestination() ||
        (_agent->HasPath() && !_agent->IsPathComplete() && _agent->ReachedEndOfPath());
    return arrived ? TaskStatus::Success : TaskStatus::Running;
}

void MoveToTarget::OnEnd() {
    if (_agent) _agent->ResetPath();
}

}  // namespace dusk::game
