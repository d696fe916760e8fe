/*
 * OnStart remembers where the farmer stood and moves it onto the building, then OnUpdate adds
 * build time until the building is Active. Leave undoes the move; both a finished build and OnEnd
 * call it, and _placed makes the second call do nothing.
 */
#include "game/Characters/Tasks/Build.h"

#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "game/Buildings/Building.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"

namespace dusk::game {

namespace {
constexpr int kBuild = Animator::StringToHash("Build");
}  // namespace

void Build::OnStart() {
    _placed = false;
    Farmer* f = farmer.Value().Get();
    if (!f || !f->building) return;
    if (f->animator) f->animator->SetBool(kBuild, true);
    // Switched off before the farmer is moved by hand; Leave moves it back first and then switches
    // it on again.
    f->DisablePathfinder();
    _position = f->GetTransform().Position();
    f->GetTransform().SetPosition(f->building->GetTransform().Position());
    _placed = true;
}

TaskStatus Build::OnUpdate() {
    Farmer* f = farmer.Value().Get();
    if (!f || !f->building) return TaskStatus::Failure;
    f->AddBuildTime(Time::DeltaTime());
    if (f->building->State() != BuildingState::Active) return TaskStatus::Running;
    // A hut needs the building reference still set when MakeHomeHut is called; for other types the
    // reference is simply dropped.
    if (f->building->Type() == BuildingType::Hut)
        f->MakeHomeHut();
    else
        f->building.Reset();
    f->UpdateWorkerSpeed();
    Leave(*f);
    // Sent last, when the farmer is already back at its old position with its speed updated.
    EventBroker::ExecuteEvent(Events::WorkersChange);
    return TaskStatus::Success;
}

void Build::Leave(Farmer& f) {
    if (!_placed) return;
    _placed = false;
    if (f.animator) f.animator->SetBool(kBuild, false);
    f.GetTransform().SetPosition(_position);
    f.EnablePathfinder();
}

void Build::OnEnd() {
    // Interrupted (the building went, the console finished it): step back out.
    if (Farmer* f = farmer.Value().Get()) Leave(*f);
}

}  // namespace dusk::game
