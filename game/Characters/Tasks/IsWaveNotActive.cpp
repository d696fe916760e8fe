/*
 * Tests wave and building together; unlike a plain condition it also changes the worker's animator
 * when it fails.
 */
#include "game/Characters/Tasks/IsWaveNotActive.h"

#include "engine/animation/Animator.h"
#include "game/Buildings/TownAccess.h"

namespace dusk::game {

namespace {
constexpr int kWheel = Animator::StringToHash("Wheel");
constexpr int kDump = Animator::StringToHash("Dump");
}  // namespace

TaskStatus IsWaveNotActive::OnUpdate() {
    Worker* w = worker.Value().Get();
    if (w && !game::IsWaveActive() && !w->HasUnfinishedBuilding()) return TaskStatus::Success;
    // A wave and an unfinished building both lead here, so either one ends the barrow animation.
    if (w && w->animator) {
        w->animator->SetBool(kWheel, false);
        w->animator->SetBool(kDump, false);
    }
    return TaskStatus::Failure;
}

}  // namespace dusk::game
