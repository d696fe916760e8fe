/*
 * Moves one person by hand from the hut's waiting point to its inside point and hides it there.
 * The start switches the pathfinder off and stores the point, each update makes one step, and the
 * end switches the pathfinder on again unless the person is hidden. The shared steps are
 * templates, so farmer and worker need no common base.
 */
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
}  // namespace

void MoveInsideHut::OnStart() {
    // Forgets the point of an earlier run, which may belong to another hut.
    _inside = {};
    if (Farmer* f = farmer.Value().Get())
        Aim(*f);
    else if (Worker* w = worker.Value().Get())
        Aim(*w);
    if (animator.Value()) animator.Value()->SetBool(kEnter, true);
}

TaskStatus MoveInsideHut::OnUpdate() {
    // Farmer first, as at the start and the end, so that all three handle the same person. Only a
    // farmer has a picture to turn.
    if (Farmer* f = farmer.Value().Get()) return Walk(*f, f->element.Get());
    if (Worker* w = worker.Value().Get()) return Walk(*w, nullptr);
    return TaskStatus::Failure;
}

void MoveInsideHut::OnEnd() {
    if (Farmer* f = farmer.Value().Get())
        Release(*f);
    else if (Worker* w = worker.Value().Get())
        Release(*w);
}

template <class Person>
void MoveInsideHut::Aim(Person& person) {
    // The last steps are a straight walk: the agent would stop short of the doorway.
    person.DisablePathfinder();
    if (person.homeHut && person.homeHut->pointInside)
        _inside = person.homeHut->pointInside->transform.Position();
}

template <class Person>
TaskStatus MoveInsideHut::Walk(Person& person, GameObject* picture) {
    if (!person.homeHut) return TaskStatus::Failure;
    Transform& t = person.GetTransform();
    const Vector3 p = t.Position();
    const float dx = _inside.x - p.x, dy = _inside.y - p.y;
    const float d = std::hypot(dx, dy);
    // Tested before the division by d below, which must not be zero.
    if (d <= kInsideReach) {
        if (animator.Value()) animator.Value()->SetBool(kEnter, false);
        // The end of the task reads this state and then leaves the pathfinder off.
        person.HideInHut();
        return TaskStatus::Success;
    }
    // At 0.02 seconds a frame the step is 0.02, or whatever distance is left if that is less.
    const float step = std::min(d, kDoorSpeed * Time::DeltaTime());
    t.SetPosition({p.x + dx / d * step, p.y + dy / d * step, 0.0f});
    if (picture) {
        Vector3 s = picture->transform.LocalScale();
        // Mirrors the picture to face right, keeping its size.
        s.x = dx > 0.0f ? -std::abs(s.x) : std::abs(s.x);
        picture->transform.SetLocalScale(s);
    }
    return TaskStatus::Running;
}

template <class Person>
void MoveInsideHut::Release(Person& person) {
    // Interrupted on the way in: walk with the agent again.
    if (!person.IsHidingInHut()) person.EnablePathfinder();
}

}  // namespace dusk::game
