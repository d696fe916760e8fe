/*
 * Moves a farmer one random leg at a time: OnStart picks a destination, and OnUpdate watches the
 * agent until it arrives or something more important comes up. Each OnUpdate looks first at
 * arrival, then at turning into an enemy, then at the wave, gold and building, so an earlier
 * condition can hide a later one. A new leg needs a new OnStart, because OnUpdate sets a
 * destination only to make the farmer stand still.
 */
#include "game/Characters/Tasks/WanderAround.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/navigation/GridGraph.h"
#include "engine/navigation/NavAgent.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/SettingsData.h"

namespace dusk::game {

namespace {
constexpr int kWalk = Animator::StringToHash("Walk");
}  // namespace

void WanderAround::OnStart() {
    _standing = false;
    Farmer* f = farmer.Value().Get();
    if (!f) return;
    if (f->animator) f->animator->SetBool(kWalk, true);
    ChooseDestination(*f);
    if (minWanderDistance == 0.0f) minWanderDistance = 1.0f;
    if (maxWanderDistance == 0.0f) maxWanderDistance = 3.0f;
}

void WanderAround::ChooseDestination(Farmer& f) {
    NavAgent* agent = f.AI();
    if (!agent || f.transformingToEnemy || f.gatheredGold) return;
    // The picture faces left unless mirrored.
    const bool facingRight = f.element && f.element->transform.LocalScale().x < 0.0f;
    const Vector3 forward{facingRight ? 1.0f : -1.0f, 0.0f, 0.0f};
    // Adds a random push to the facing direction, then flattens and normalises it. Facing right
    // with rate 2 and a draw of (-0.25, 0.5) gives (0.5, 1), or about (0.45, 0.89) once
    // normalised; a distance of 2 then moves the goal by (0.89, 1.79). A push that cancels the
    // facing leaves a zero direction and a goal at the farmer's feet.
    Vector3 direction = forward + Random::InsideUnitSphere() * wanderRate;
    direction.z = 0.0f;
    const float length = std::hypot(direction.x, direction.y);
    direction = length > 1e-5f ? direction * (1.0f / length) : Vector3{};
    const float d = Random::Range(minWanderDistance, maxWanderDistance);

    Vector3 centre{};
    float radius = 0.0f;
    if (WorkerManager* workers = WorkerManager::Instance.Get())
        workers->TownOutline(centre, radius);
    const SettingsData* settings = TownSettings();
    const float range = settings ? settings->workersMovementRangeAfterCityOutline : 0.0f;
    const Vector3 p = f.GetTransform().Position();
    Vector2 destination;
    // Beyond the town's outline plus the allowed range, the goal is drawn around the town's centre
    // instead of around the farmer.
    if (std::hypot(p.x - centre.x, p.y - centre.y) > radius + range) {
        const Vector2 r = Random::InsideUnitCircle() * Random::Range(minWanderDistance, radius);
        destination = {centre.x + r.x, centre.y + r.y};
    } else {
        destination = {p.x + direction.x * d, p.y + direction.y * d};
    }
    if (GridGraph* graph = GridGraph::Of(f.GetWorld()))
        destination = graph->NearestWalkable(destination);
    agent->SetDestination(destination);
}

bool WanderAround::Arrived(const Farmer& f) const {
    const NavAgent* agent = f.AI();
    if (!agent || !agent->HasDestination() || agent->PathPending()) return false;
    // A partial path ends short of the goal, so its end counts as arrival; otherwise a farmer with
    // an unreachable goal would stay in this task.
    return agent->ReachedDestination() ||
           (agent->HasPath() && !agent->IsPathComplete() && agent->ReachedEndOfPath());
}

TaskStatus WanderAround::OnUpdate() {
    Farmer* f = farmer.Value().Get();
    if (!f) return TaskStatus::Failure;
    if (Arrived(*f)) return TaskStatus::Success;
    NavAgent* agent = f->AI();
    // The flag makes the stop order go out once per leg, not at each update while the farmer
    // turns.
    if (f->transformingToEnemy && !_standing) {
        _standing = true;
        if (agent) agent->SetDestination(f->GetTransform().Position().XY());
    }
    // During a wave the building test is skipped, so an assigned building does not end the walk
    // until the wave is over.
    if (game::IsWaveActive()) {
        f->PanicMode();
    } else if (!f->gatheredGold) {
        // Only a change: the speed update writes the tree's variable by name.
        if (f->IsPanicking()) f->StopPanicMode();
        if (f->building) return TaskStatus::Failure;
    }
    if (!f->gatheredGold) return TaskStatus::Running;
    if (agent) agent->SetDestination(f->GetTransform().Position().XY());
    return TaskStatus::Success;
}

}  // namespace dusk::game
