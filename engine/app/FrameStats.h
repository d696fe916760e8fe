#pragma once
// Measures each frame: how long the simulation took (Input phase to Render
// phase: input, physics, updates, routines, animation, late updates) and how
// long drawing took (the Render phase, presenting included, to the end of the
// frame), and the frames per second over the last half second. It must be
// added before RenderService so its Render-phase mark comes first.
#include <chrono>

#include "engine/core/WorldService.h"

namespace dusk {

class FrameStats : public WorldService {
public:
    /// Frames per second, averaged over about half a second.
    double FramesPerSecond() const { return _fps; }
    /// Milliseconds of the last whole frame (start to start).
    double FrameMilliseconds() const { return _frameMs; }
    double SimulationMilliseconds() const { return _simMs; }
    double DrawMilliseconds() const { return _drawMs; }

    void OnPhase(FramePhase phase) override;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _frameStart{}, _drawStart{}, _windowStart{};
    int _windowFrames = 0;
    double _fps = 0.0, _frameMs = 0.0, _simMs = 0.0, _drawMs = 0.0;
};

}  // namespace dusk
