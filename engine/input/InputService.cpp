/*
 * Once per Input phase, gathers the backends' events into one reused list and builds the state
 * from them.
 */
#include "engine/input/InputService.h"

namespace dusk {

void InputService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Input) BeginFrame();
}

void InputService::BeginFrame() {
    _events.clear();
    for (auto& b : _backends) b->Drain(_events);
    _state.BeginFrame(_events, _releaseAll);
    _releaseAll = false;
}

}  // namespace dusk
