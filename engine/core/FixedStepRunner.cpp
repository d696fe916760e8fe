#include "engine/core/FixedStepRunner.h"

#include <cmath>

namespace dusk {

void FixedStepRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) _world.Step(_frame);
}

int FixedStepRunner::Seconds(double seconds) {
    int frames = std::max(1, static_cast<int>(std::ceil(seconds / _frame - 1e-9)));
    Frames(frames);
    return frames;
}

}  // namespace dusk
