/*
 * Takes the barrow out of the worker's animation and tells the tree whether there was one to take.
 */
#include "game/Characters/Tasks/HideWheel.h"

#include "engine/animation/Animator.h"

namespace dusk::game {

namespace {
constexpr int kWheel = Animator::StringToHash("Wheel");
constexpr int kDump = Animator::StringToHash("Dump");
}  // namespace

TaskStatus HideWheel::OnUpdate() {
    Worker* w = worker.Value().Get();
    if (!w || !w->animator) return TaskStatus::Failure;
    // Read before clearing, since the result depends on the old value; a second run in a row
    // fails.
    const bool hadWheel = w->animator->GetBool(kWheel);
    if (hadWheel) {
        w->animator->SetBool(kWheel, false);
        w->animator->SetBool(kDump, false);
    }
    return hadWheel ? TaskStatus::Success : TaskStatus::Failure;
}

}  // namespace dusk::game
