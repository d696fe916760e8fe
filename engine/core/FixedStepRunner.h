#pragma once
// Steps a World on a fixed frame time, so a run with the same seed and inputs
// repeats exactly. Tests and the headless console drive worlds through it.
#include "engine/core/World.h"

namespace dusk {

class FixedStepRunner {
public:
    explicit FixedStepRunner(World& world, double frameSeconds = 1.0 / 30.0)
        : _world(world), _frame(frameSeconds) {}

    double FrameSeconds() const { return _frame; }
    void SetFrameSeconds(double seconds) { _frame = seconds; }
    /// Runs `count` frames.
    void Frames(int count);
    /// Runs as many frames as it takes for `seconds` of real time to pass (at least one).
    int Seconds(double seconds);

private:
    World& _world;
    double _frame;
};

}  // namespace dusk
