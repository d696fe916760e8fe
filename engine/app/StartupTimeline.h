#pragma once
// How long the start took, phase by phase, up to the first frame the player can
// use: each phase's end in milliseconds since the process was launched. The
// launch is DUSKTOWN_LAUNCH_NS (nanoseconds of the system clock, set by
// whoever starts the process to include its loading), else the first Mark.
// One timeline per process, marked from any thread: the window opens on its own
// while the World starts, so a phase's share is the time since the mark before.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace dusk {

class StartupTimeline {
public:
    /// Records that `phase` ended now; a phase already marked, or any mark after the
    /// timeline completed, is ignored.
    static void Mark(std::string_view phase);
    /// The first interactive screen is ready; the next drawn frame completes the
    /// timeline (phase "interactive") and logs it once.
    static void MarkReady();
    /// Called after every drawn frame: marks "first frame" once, and completes the
    /// timeline on the first frame after MarkReady.
    static void FrameDrawn();
    static bool IsComplete();
    /// {"phases": [{"phase", "endMs", "ms"}...], "totalMs"}: in the order marked, `ms`
    /// the phase's own share.
    static nlohmann::json Report();
    /// One line: the total and each phase's share.
    static std::string Summary();
    /// Forgets every mark (tests).
    static void Reset();
};

}  // namespace dusk
