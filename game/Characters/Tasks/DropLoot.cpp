/*
 * Turns towards the target's parent object, raises the Dump flag and unloads the worker, all in
 * one update. Without a target or parent only the turn is skipped.
 */
#include "game/Characters/Tasks/DropLoot.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace dusk::game {

namespace {
constexpr int kDump = Animator::StringToHash("Dump");
}  // namespace

TaskStatus DropLoot::OnUpdate() {
    Worker* w = worker.Value().Get();
    if (!w) return TaskStatus::Failure;
    const Transform* t = target.Value().Get();
    const GameObject* parent = t ? t->GetGameObject().Parent() : nullptr;
    if (parent) {
        const Vector3 from = GetTransform().Position();
        const float dx = parent->transform.Position().x - from.x;
        const float dy = parent->transform.Position().y - from.y;
        const float length = std::hypot(dx, dy);
        // Standing almost on the parent gives 0 instead of a division by zero.
        const float x = length < 1e-5f ? 0.0f : dx / length;
        Vector3 s = GetTransform().LocalScale();
        // A positive x scale faces left. For dx = -3 and dy = 4, x is -0.6 and the scale turns
        // positive; with x at 0 it turns negative. Using abs keeps the size whatever the previous
        // facing.
        s.x = x < 0.0f ? std::abs(s.x) : -std::abs(s.x);
        GetTransform().SetLocalScale(s);
    }
    if (w->animator) w->animator->SetBool(kDump, true);
    w->DropLoot();
    return TaskStatus::Success;
}

}  // namespace dusk::game
