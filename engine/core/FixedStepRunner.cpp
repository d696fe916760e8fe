#include "engine/core/FixedStepRunner.h"

#include <algorithm>
#include <cmath>

namespace dusk {

void FixedStepRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) _world.Step(_frame);
}

int FixedStepRunner::StepFrame(World& world, double realSeconds) {
    TimeState& time = world.GetTime();
    const float scale = time.timeScale;
    const int steps = time.StepsPerFrame();
    time.stepsInFrame = steps;
    int run = 0;
    // The scale may change inside a step (a game over resets it): the rest of the
    // frame would then be steps of a size no other speed takes.
    while (run < steps && time.timeScale == scale) {
        time.stepInFrame = run;
        world.Step(realSeconds);
        ++run;
    }
    time.stepsInFrame = 1;
    time.stepInFrame = 0;
    return run;
}

int FixedStepRunner::Seconds(double seconds) {
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / _frame - 1e-9)));
    Frames(frames);
    return frames;
}

}  // namespace dusk
