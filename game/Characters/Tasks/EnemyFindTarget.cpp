/*
 * OnStart does the choosing and OnUpdate only reports whether the zombie lives, so a zombie
 * without a victim succeeds too. Choose walks the priority list and takes the first candidate
 * found. The result goes both to the enemy's own target and to the tree's shared target; with no
 * candidate both are empty and targetPosition holds a wander point.
 */
#include "game/Characters/Tasks/EnemyFindTarget.h"

#include "engine/core/Random.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/Tasks/WalledTargetCheck.h"
#include "game/Characters/WorkerManager.h"

namespace dusk::game {

namespace {

constexpr float kWanderSpread = 5.0f;
constexpr float kWanderStep = 3.0f;
constexpr float kWalledCheckDelay = 0.2f;

// Closest candidate of one kind, or nullptr when its manager does not exist or the priority is
// None.
Targetable* Candidate(TargetPriority priority, Vector3 from) {
    const BuildingManager* town = BuildingManager::Instance.Get();
    switch (priority) {
        case TargetPriority::Farmer: {
            const WorkerManager* workers = WorkerManager::Instance.Get();
            return workers ? workers->FindClosestWorker(from, true) : nullptr;
        }
        case TargetPriority::Building:
            return town ? town->FindClosestBuilding(from, true) : nullptr;
        case TargetPriority::Wall:
            return town ? town->FindClosestWall(from) : nullptr;
        case TargetPriority::Tower:
            return town ? town->FindClosestTower(from) : nullptr;
        case TargetPriority::Hut:
            return town ? town->FindClosestHut(from) : nullptr;
        case TargetPriority::None:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

Targetable* EnemyFindTarget::Choose(Enemy& enemy) {
    const Vector3 from = enemy.GetTransform().Position();
    for (const EnemyTarget& entry : enemy.targetPriorities) {
        Targetable* found = Candidate(entry.priority, from);
        // Written before the test, so the flag belongs to the entry that is returned. When nothing
        // is found it is left from the last entry, and OnStart clears it.
        enemy.canChaseTarget = entry.chasable;
        if (found) return found;
    }
    return nullptr;
}

Vector3 EnemyFindTarget::WanderPoint(Vector3 from) {
    const BuildingManager* town = BuildingManager::Instance.Get();
    // Without a building manager the wander point is drawn around the origin.
    Vector3 point = town ? town->GetTownCenter(true) : Vector3{};
    point.x += Random::Range(-kWanderSpread, kWanderSpread);
    point.y += Random::Range(-kWanderSpread, kWanderSpread);
    // Shortens the step but keeps its direction: from (0, 0) a drawn point (6, 8) lies 10 away and
    // becomes (1.8, 2.4).
    if (Vector3::Distance(from, point) > kWanderStep)
        point = from + (point - from).Normalized() * kWanderStep;
    return point;
}

void EnemyFindTarget::OnStart() {
    // Cleared before the early returns, so a missing or dead zombie leaves no old target in the
    // tree.
    target = TransformRef();
    Enemy* self = enemy.Value().Get();
    if (!self) return;
    // A new choice makes a pending check of the old one meaningless.
    self->walledCheck.Cancel();
    if (self->Dead()) return;

    if (Targetable* found = Choose(*self)) {
        self->target = found;
        target = TransformRef(found->GetGameObject());
    } else {
        self->target.Reset();
        self->canChaseTarget = false;
        // Written only in this branch; while a victim is set, targetPosition keeps its earlier
        // value.
        targetPosition = WanderPoint(self->GetTransform().Position());
    }

    // What matters below is the priority list, not the victim just chosen: a ground zombie that
    // found a farmer still gets the check if its list names buildings or walls. One matching entry
    // is enough, hence the break.
    if (self->enemyMovement != EnemyMovement::Ground) return;
    for (const EnemyTarget& entry : self->targetPriorities) {
        if (entry.priority == TargetPriority::Building || entry.priority == TargetPriority::Wall) {
            self->walledCheck.Schedule(kWalledCheckDelay);
            break;
        }
    }
}

TaskStatus EnemyFindTarget::OnUpdate() {
    const Enemy* self = enemy.Value().Get();
    return self && !self->Dead() ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
