#pragma once
// Keeps every started routine of a World and resumes those whose wait is over,
// once per frame, in start order.
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace dusk {

struct TimeState;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : _time(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    /// Takes the routine's frame, runs it to its first suspension, returns its handle.
    RoutineHandle Start(Component& owner, Routine routine);
    /// Ends the routine; one that is running right now ends at its next suspension.
    void Stop(const std::shared_ptr<RoutineState>& state);
    /// Resumes every routine whose wait is over. Called once per frame.
    void ResumeReady();
    /// Ends every routine (World shutdown).
    void StopAll();
    /// Routines that have neither finished nor been stopped.
    size_t Count() const;

private:
    bool IsReady(const RoutineState& s) const;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);

    const TimeState& _time;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    bool _hasFinished = false;
};

}  // namespace dusk
