/*
 * Refreshes the barrow's content and sets its two animator flags in one update, then succeeds; a
 * missing worker means failure, a missing animator only skips the flags.
 */
#include "game/Characters/Tasks/ActivateWheel.h"

#include "engine/animation/Animator.h"

namespace dusk::game {

namespace {
constexpr int kWheel = Animator::StringToHash("Wheel");
constexpr int kDump = Animator::StringToHash("Dump");
}  // namespace

TaskStatus ActivateWheel::OnUpdate() {
    Worker* w = worker.Value().Get();
    if (!w) return TaskStatus::Failure;
    w->SetBoneContent();
    if (w->animator) {
        w->animator->SetBool(kWheel, true);
        w->animator->SetBool(kDump, false);
    }
    return TaskStatus::Success;
}

}  // namespace dusk::game
