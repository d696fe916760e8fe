/*
 * Takes the farmer off its pathfinder, moves it by hand to the hut's inside point and hides it
 * there. The start stores the point, each update makes one step, and the end gives the pathfinder
 * back unless the farmer is hidden.
 */
#include "game/Characters/Tasks/MoveFarmerInsideHut.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/Buildings/Hut.h"

namespace dusk::game {

namespace {
constexpr float kDoorSpeed = 1.0f;
constexpr float kInsideReach = 0.01f;

// One frame of a straight walk at kDoorSpeed; true once within reach of `to`.
bool StepTowards(Transform& t, Vector3 to) {
    const Vector3 p = t.Position();
    const float dx = to.x - p.x, dy = to.y - p.y;
    const float d = std::hypot(dx, dy);
    // Returning here also keeps a zero distance out of the division below.
    if (d <= kInsideReach) return true;
    // Capped at the distance left, so it cannot overshoot: with 0.015 to go and a 0.02 second
    // frame the step is 0.015.
    const float step = std::min(d, kDoorSpeed * Time::DeltaTime());
    t.SetPosition({p.x + dx / d * step, p.y + dy / d * step, 0.0f});
    return false;
}
}  // namespace

void MoveFarmerInsideHut::OnStart() {
    Farmer* f = farmer.Value().Get();
    if (!f) return;
    f->DisablePathfinder();
    if (f->homeHut && f->homeHut->pointInside)
        _inside = f->homeHut->pointInside->transform.Position();
}

TaskStatus MoveFarmerInsideHut::OnUpdate() {
    Farmer* f = farmer.Value().Get();
    if (!f || !f->homeHut) return TaskStatus::Failure;
    Transform& t = f->GetTransform();
    if (StepTowards(t, _inside)) {
        // Must come before the end of the task, which reads the hiding state.
        f->HideInHut();
        return TaskStatus::Success;
    }
    if (f->element) {
        Vector3 s = f->element->transform.LocalScale();
        // A negative x scale faces right; the absolute value keeps the size and stops the sign
        // flipping every frame.
        s.x = _inside.x > t.Position().x ? -std::abs(s.x) : std::abs(s.x);
        f->element->transform.SetLocalScale(s);
    }
    return TaskStatus::Running;
}

void MoveFarmerInsideHut::OnEnd() {
    // Interrupted on the way in: walk with the agent again.
    if (Farmer* f = farmer.Value().Get(); f && !f->IsHidingInHut()) f->EnablePathfinder();
}

}  // namespace dusk::game
