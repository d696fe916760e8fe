#include "game/Characters/Tasks/MoveInsideHut.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

namespace {
constexpr int kEnter = Animator::StringToHash("Enter");
constexpr float kDoorSpeed = 1.0f;
constexpr float kInsideReach = 0.01f;

// One frame of a straight walk at kDoorSpeed; true once within reach of `to`.
bool StepTowards(Transform& t, Vector3 to) {
    const Vector3 p = t.Position();
    const float dx = to.x - p.x, dy = to.y - p.y;
    const float d = std::hypot(dx, dy);
    if (d <= kInsideReach) return true;
    const float step = std::min(d, kDoorSpeed * Time::DeltaTime());
    t.SetPosition({p.x + dx / d * step, p.y + dy / d * step, 0.0f});
    return false;
}
}  // namespace

void MoveInsideHut::OnStart() {
    Worker* w = worker.Value().Get();
    if (!w) return;
    w->DisablePathfinder();
    if (w->homeHut && w->homeHut->pointInside)
        _inside = w->homeHut->pointInside->transform.Position();
    if (animator.Value()) animator.Value()->SetBool(kEnter, true);
}

TaskStatus MoveInsideHut::OnUpdate() {
    Worker* w = worker.Value().Get();
    if (!w || !w->homeHut) return TaskStatus::Failure;
    if (!StepTowards(w->GetTransform(), _inside)) return TaskStatus::Running;
    if (animator.Value()) animator.Value()->SetBool(kEnter, false);
    w->HideInHut();
    return TaskStatus::Success;
}

void MoveInsideHut::OnEnd() {
    if (Worker* w = worker.Value().Get(); w && !w->IsHidingInHut()) w->EnablePathfinder();
}

}  // namespace dusk::game
