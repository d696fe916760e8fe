#pragma once
// Where pointer events come from. The InputService drains every backend once per
// frame, in the Input phase, and builds the frame's state from the events in order.
// Backends: SdlInputBackend (the window), ScriptedInput (tests, the console). A new
// one (a mobile platform) derives from this and appends InputEvents in screen pixels.
#include <vector>

#include "engine/input/InputEvent.h"

namespace dusk {

class InputBackend {
public:
    virtual ~InputBackend() = default;
    /// Appends the events received since the last call to `out`, oldest first.
    virtual void Drain(std::vector<InputEvent>& out) = 0;
};

}  // namespace dusk
