/*
 * Decides whether a zombie's path stops at a wall short of its target and, if so, makes a wall the
 * target. Ready tells whether the path can be judged yet, and Run compares distances from the
 * path's end and from the zombie. Both reach the target through the tree's shared variable.
 */
#include "game/Characters/Tasks/WalledTargetCheck.h"

#include "engine/behaviour/BehaviorTree.h"
#include "engine/behaviour/TransformRef.h"
#include "engine/navigation/NavAgent.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Characters/Enemy.h"

namespace dusk::game {

namespace {

// How far the agent's destination may lie from the target for its path to count as
// leading there (the seek point adds at most a small offset).
constexpr float kSeekPointTolerance = 0.35f;

// Returns the tree's own variable, not a copy, so what Run writes through it is what the tasks
// read next.
SharedTransform* TreeTarget(const Enemy& enemy) {
    BehaviorTree* tree = enemy.Tree();
    return tree ? tree->GetVariable<TransformRef>("target") : nullptr;
}

}  // namespace

bool WalledTargetCheck::Ready(const Enemy& enemy) {
    if (enemy.Dead() || enemy.Frozen() || enemy.IsPushedByFan()) return false;
    const SharedTransform* shared = TreeTarget(enemy);
    const NavAgent* agent = enemy.AI();
    if (!shared || !*shared || !agent) return true;  // nothing to check: Run gives up at once
    if (!agent->HasPath() || agent->PathPending() || !agent->HasDestination()) return false;
    const Vector2 goal = shared->Value()->Position().XY();
    // Right after a new choice the agent may still follow the path to the old target; a
    // destination farther away than the tolerance means exactly that.
    return Vector2::Distance(agent->Destination(), goal) <= kSeekPointTolerance;
}

bool WalledTargetCheck::Run(Enemy& enemy) {
    SharedTransform* shared = TreeTarget(enemy);
    const NavAgent* agent = enemy.AI();
    const BuildingManager* town = BuildingManager::Instance.Get();
    if (!shared || !*shared || !agent || !town) return false;

    const Vector3 targetAt = shared->Value()->Position();
    const Vector2 end2 = agent->EndOfPath();
    const Vector3 end{end2.x, end2.y, targetAt.z};
    Building* w1 = town->FindClosestWall(end);
    if (!w1) return false;
    const Vector3 w1At = w1->GetTransform().Position();
    // With the path's end 5 from the target and 1 from the wall, the check goes on; equal
    // distances leave the target alone.
    if (!(Vector3::PlanarDistance(end, targetAt) > Vector3::PlanarDistance(end, w1At)))
        return false;

    const Vector3 self = enemy.GetTransform().Position();
    Building* w2 = town->FindClosestWall(self);
    if (!w2) return false;
    Building* chosen = Vector3::PlanarDistance(self, w1At) <
                               Vector3::PlanarDistance(self, w2->GetTransform().Position())
                           ? w1
                           : w2;
    // The enemy's field and the tree's variable change together, since SeekTarget reads the first
    // and overwrites the second from it.
    enemy.target = chosen;
    *shared = TransformRef(chosen->GetGameObject());
    enemy.canChaseTarget = false;
    return true;
}

}  // namespace dusk::game
