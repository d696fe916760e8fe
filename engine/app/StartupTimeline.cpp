/*
 * Keeps one process-wide list of phase marks and turns it into a JSON report or a log line. Mark
 * fixes the launch time on its first call and appends phases. MarkReady only arms the timeline,
 * and the next FrameDrawn then completes and logs it, after which further marks are dropped until
 * Reset.
 */
#include "engine/app/StartupTimeline.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace dusk {
namespace {

using Clock = std::chrono::system_clock;

// endMs counts from the launch, not from the mark before; Report and Summary derive each phase's
// share by subtraction.
struct PhaseMark {
    std::string phase;
    double endMs;
};

struct Timeline {
    std::optional<Clock::time_point> launch;
    std::vector<PhaseMark> marks;
    bool ready = false;
    bool complete = false;
};

// Callers hold gMutex for as long as they use the returned reference.
Timeline& State() {
    static Timeline timeline;
    return timeline;
}

// The window opens on a thread of its own and marks its phases from there.
std::recursive_mutex gMutex;

/// The launcher's clock reading, when it gave a sane one (not in the future, under a minute ago).
std::optional<Clock::time_point> LaunchFromEnvironment(Clock::time_point now) {
    const char* text = std::getenv("DUSKTOWN_LAUNCH_NS");
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    const long long ns = std::strtoll(text, &end, 10);
    // Trailing characters are refused, so "12x" falls back to timing from main just as zero or a
    // negative number does.
    if (*end != '\0' || ns <= 0) {
        Log::Warning("Startup", "DUSKTOWN_LAUNCH_NS \"{}\" is not a time; timing from main", text);
        return std::nullopt;
    }
    const Clock::time_point launch{
        std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns))};
    if (launch > now || now - launch > std::chrono::minutes(1)) {
        Log::Warning("Startup", "DUSKTOWN_LAUNCH_NS is not a recent time; timing from main");
        return std::nullopt;
    }
    return launch;
}

}  // namespace

void StartupTimeline::Mark(std::string_view phase) {
    std::lock_guard lock(gMutex);
    Timeline& t = State();
    if (t.complete) return;
    const Clock::time_point now = Clock::now();
    // Without a usable launch time the first mark is itself the origin and gets an endMs of 0.
    if (!t.launch) t.launch = LaunchFromEnvironment(now).value_or(now);
    for (const PhaseMark& m : t.marks)
        if (m.phase == phase) return;
    t.marks.push_back(
        {std::string(phase), std::chrono::duration<double, std::milli>(now - *t.launch).count()});
}

void StartupTimeline::MarkReady() {
    std::lock_guard lock(gMutex);
    Timeline& t = State();
    if (t.complete || t.ready) return;
    // Mark locks gMutex again on the same thread, which works only because the mutex is recursive.
    Mark("ready");
    t.ready = true;
}

void StartupTimeline::FrameDrawn() {
    std::lock_guard lock(gMutex);
    Timeline& t = State();
    if (t.complete) return;
    // Runs on each drawn frame until completion; Mark drops the repeats, so the first frame's time
    // stands.
    Mark("first frame");
    // If MarkReady came before any frame was drawn, this one call records both "first frame" and
    // "interactive".
    if (!t.ready) return;
    Mark("interactive");
    t.complete = true;
    Log::Info("Startup", "{}", Summary());
}

bool StartupTimeline::IsComplete() {
    std::lock_guard lock(gMutex);
    return State().complete;
}

nlohmann::json StartupTimeline::Report() {
    std::lock_guard lock(gMutex);
    const Timeline& t = State();
    nlohmann::json phases = nlohmann::json::array();
    double previous = 0.0;
    for (const PhaseMark& m : t.marks) {
        // Marks ending at 120 and 200 ms get shares of 120 and 80, and totalMs is 200. With no
        // marks the array is empty and the total is 0.
        phases.push_back({{"phase", m.phase}, {"endMs", m.endMs}, {"ms", m.endMs - previous}});
        previous = m.endMs;
    }
    return {{"phases", std::move(phases)}, {"totalMs", previous}};
}

std::string StartupTimeline::Summary() {
    std::lock_guard lock(gMutex);
    const Timeline& t = State();
    std::string line = fmt::format("{:.0f} ms to the first interactive frame:",
                                   t.marks.empty() ? 0.0 : t.marks.back().endMs);
    double previous = 0.0;
    for (const PhaseMark& m : t.marks) {
        line += fmt::format(" {} {:.1f}", m.phase, m.endMs - previous);
        previous = m.endMs;
    }
    return line;
}

void StartupTimeline::Reset() {
    std::lock_guard lock(gMutex);
    // The launch time goes too, so the next Mark reads the environment again.
    State() = Timeline{};
}

}  // namespace dusk
