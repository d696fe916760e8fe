/*
 * Turns phase callbacks into timings: Input closes the previous frame and opens the next, Render
 * splits simulation from drawing, and EndOfFrame closes the drawing share.
 */
#include "engine/app/FrameStats.h"

namespace dusk {
namespace {

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

void FrameStats::OnPhase(FramePhase phase) {
    const Clock::time_point now = Clock::now();
    switch (phase) {
        case FramePhase::Input:
            if (_frameStart != Clock::time_point{}) _frameMs = Milliseconds(now - _frameStart);
            _frameStart = now;
            if (_windowStart == Clock::time_point{}) _windowStart = now;
            ++_windowFrames;
            if (double span = Milliseconds(now - _windowStart); span >= 500.0) {
                // The frame that opened the window is counted too, so intervals are one fewer than
                // frames: 31 frames over 500 ms give 60 fps. The closing frame opens the next
                // window, hence the restart at 1.
                _fps = (_windowFrames - 1) * 1000.0 / span;
                _windowStart = now;
                _windowFrames = 1;
            }
            break;
        case FramePhase::Render:
            _drawStart = now;
            _simMs = Milliseconds(now - _frameStart);
            break;
        case FramePhase::EndOfFrame:
            _drawMs = Milliseconds(now - _drawStart);
            break;
        default:
            break;
    }
}

}  // namespace dusk
