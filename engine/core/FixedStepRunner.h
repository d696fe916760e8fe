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

    /// One real frame of `realSeconds` as the program runs it: above a time scale of 1,
    /// several World steps of the normal size (TimeState::StepsPerFrame) instead of one
    /// big step, so movement, shots and triggers play out the same at every speed.
    /// Only the frame's last step is drawn. A change of the time scale during the frame
    /// ends it. Returns the steps run.
    static int StepFrame(World& world, double realSeconds);

private:
    World& _world;
    double _frame;
};

}  // namespace dusk
