/*
 * Drives one walk of the enemy towards its goal. OnStart measures the body's scale, draws the
 * patience timer and gives the agent its first destination; OnUpdate then checks for failure,
 * arrival, timeout and chase, in that order. Both ask SeekPoint for the goal, which copies the
 * enemy's own target into the shared variable, so later tasks of the tree see the same target.
 * Face mirrors the body with the two scales that OnStart prepared, so it depends on OnStart having
 * run.
 */
#include "game/Characters/Tasks/SeekTarget.h"

#include <cmath>
#include <limits>

#include "engine/behaviour/TransformRef.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavAgent.h"
#include "game/Characters/Enemy.h"
#include "game/Targetable.h"

namespace dusk::game {

namespace {
constexpr int kWalk = Animator::StringToHash("Walk");
constexpr float kOffset = 0.1f;
}  // namespace

bool SeekTarget::MayMove(const Enemy& e) const {
    return !e.Dead() && !e.Frozen() && !e.IsPushedByFan();
}

void SeekTarget::OnStart() {
    _walking = false;
    Enemy* e = enemy.Value().Get();
    Transform* selfTransform = self.Value().Get();
    _body = selfTransform ? selfTransform : &GetTransform();
    Vector3 s = _body->LocalScale();
    // A walk may start while the body is still mirrored from the last one. Taking the absolute
    // value keeps positive x as left: a scale of -1.2 gives 1.2 for left and -1.2 for right.
    s.x = std::abs(s.x);
    _scaleLeft = s;
    _scaleRight = {-s.x, s.y, s.z};
    _refresh = Random::Range(10.0f, 30.0f);
    if (!e) return;
    // Remembered so that OnUpdate can tell a target lost on the way from a walk that never had one
    // and heads for targetPosition.
    _hadTarget = static_cast<bool>(e->target);
    if (!MayMove(*e)) return;
    // The walk runs at the zombie's own speed, or its catching speed while it chases.
    e->EnableMove(false);
    if (e->chasingTarget) e->StartChasingTarget();
    if (NavAgent* agent = e->AI()) agent->SetDestination(SeekPoint().XY());
}

Vector3 SeekTarget::SeekPoint() {
    Enemy* e = enemy.Value().Get();
    if (e && e->target && target) {
        target = TransformRef(e->target->GetGameObject());
        return e->target->GetTransform().Position();
    }
    if (exactPosition && target) return target->Position();
    // The offset is drawn once and then reused, because a new draw at each update would make the
    // destination jitter. It is not cleared by OnStart, so later walks of this task keep it.
    if (_offset.x * _offset.x + _offset.y * _offset.y + _offset.z * _offset.z < 1e-10f)
        _offset = {Random::Range(-kOffset, kOffset), Random::Range(-kOffset, kOffset),
                   Random::Range(-kOffset, kOffset)};
    const Vector3 base =
        (!target || ignoreTargetFollowPosition) ? targetPosition.Value() : target->Position();
    return base + _offset;
}

void SeekTarget::Face(Enemy& e, Vector3 point) {
    if (!_body) return;
    const Vector3 d = point - _body->Position();
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A point on top of the body gives no direction; x becomes 0, which counts as right.
    const float x = length > 0.00001f ? d.x / length : 0.0f;
    const Direction now = x < 0.0f ? Direction::Left : Direction::Right;
    _body->SetLocalScale(now == Direction::Left ? _scaleLeft : _scaleRight);
    if (now != _direction) e.RotateParticles(now);
    _direction = now;
    e.FlipBillBoard(now);
}

TaskStatus SeekTarget::OnUpdate() {
    Enemy* e = enemy.Value().Get();
    if (!e || e->Dead()) return TaskStatus::Failure;
    Targetable* victim = e->target.Get();
    if (victim && (!victim->GetGameObject().ActiveInHierarchy() || victim->Died()))
        return TaskStatus::Failure;
    if (_hadTarget && !victim) return TaskStatus::Failure;  // destroyed or dropped meanwhile

    NavAgent* agent = e->AI();
    const float remaining =
        agent ? agent->RemainingDistance() : std::numeric_limits<float>::infinity();
    const float reach = distanceToTarget.Value();
    // A missing agent counts as arrival. Past this block the agent is therefore non-null, which
    // the calls on it below rely on.
    if ((agent && agent->ReachedEndOfPath()) || remaining < reach || !agent) {
        e->StopChasingTarget();
        if (_walking) {
            if (Animator* a = animator.Value().Get()) a->SetBool(kWalk, false);
            _walking = false;
            if (turnToTarget) Face(*e, SeekPoint());
        }
        return TaskStatus::Success;
    }

    _refresh -= Time::DeltaTime();
    if (_refresh < 0.0f) return TaskStatus::Failure;

    if (std::isfinite(remaining) && remaining > reach) {
        if (!_walking) {
            if (Animator* a = animator.Value().Get()) a->SetBool(kWalk, true);
            _walking = true;
        }
        if (turnToTarget) {
            const Vector2 steer = agent->SteeringTarget();
            Face(*e, {steer.x, steer.y, _body ? _body->Position().z : 0.0f});
        }
        if (MayMove(*e)) agent->SetDestination(SeekPoint().XY());
    }

    // The chase range is twenty times the reach: with the default 0.1 it begins once about 2 units
    // of path remain.
    if (e->canChaseTarget && !e->chasingTarget && reach >= remaining / 20.0f)
        e->StartChasingTarget();
    return TaskStatus::Running;
}

}  // namespace dusk::game
