/*
 * Runs routines: Start resumes a new one at once, up to its first wait, and ResumeReady later
 * resumes those whose wait is over. Finishing a routine destroys its coroutine frame but not its
 * RoutineState, which handles and waiting routines may still share. Finished entries stay in
 * _routines until the loop in ResumeReady ends, because erasing them earlier would shift its
 * indices.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace dusk {
namespace {
// Frame times are floats summed into doubles: 3 x 0.1f falls a hair short of
// 0.3f. A wait counts as over within this margin.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.Release();
    if (!state->handle) return {};
    // Must precede Resume, since await_suspend stores the wait through this pointer and would
    // otherwise drop the first one.
    state->handle.promise().state = state.get();
    state->owner = &owner;
    state->ownerLife = owner.Life();
    _routines.push_back(state);
    owner.TrackRoutine(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->finished) return;
    // A coroutine may only be destroyed while suspended, so a routine that stops itself just
    // leaves a mark for Resume to act on.
    if (state->running) {
        state->stopRequested = true;  // destroyed once it suspends
        return;
    }
    Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& s) {
    // Set before the frame is destroyed, so that a destructor in it that calls Stop on this
    // routine returns early.
    s.finished = true;
    s.wait = {};
    s.DestroyFrame();
    _hasFinished = true;
}

bool RoutineScheduler::IsReady(const RoutineState& s) const {
    const WaitSpec& w = s.wait;
    // A wait begun in frame 7 is not over while frameCount is 7, even one of zero seconds.
    if (w.kind != WaitSpec::Kind::None && w.frame >= _time.frameCount) return false;
    switch (w.kind) {
        case WaitSpec::Kind::None:
        case WaitSpec::Kind::NextFrame:
            return true;
        case WaitSpec::Kind::ScaledTime:
            return _time.time + kTimeEpsilon >= w.until;
        case WaitSpec::Kind::RealTime:
            return _time.unscaledTime + kTimeEpsilon >= w.until;
        case WaitSpec::Kind::Until:
            return !w.predicate || w.predicate();
        case WaitSpec::Kind::While:
            return !w.predicate || !w.predicate();
        case WaitSpec::Kind::Async:
            return !w.async || w.async->IsDone();
        case WaitSpec::Kind::Routine:
            return !w.routine || w.routine->finished;
    }
    return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    s->running = true;
    // Cleared before resuming, because the routine stores its next wait during resume().
    s->wait = {};
    s->handle.resume();
    s->running = false;
    auto& promise = s->handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error("Routine", "a routine of {} failed: {}",
                       s->owner ? s->owner->GetGameObject().Name() : "?", e.what());
        } catch (...) {
            Log::Error("Routine", "a routine failed with an unknown error");
        }
        Finish(*s);
    } else if (s->handle.done() || s->stopRequested) {
        Finish(*s);
    }
}

void RoutineScheduler::ResumeReady() {
    // The count is taken up front: routines started during the loop have already run to their
    // first wait and are left for the next call.
    for (size_t i = 0, n = _routines.size(); i < n; ++i) {
        // A copy, because a routine started inside Resume may make the vector reallocate.
        std::shared_ptr<RoutineState> s = _routines[i];
        if (s->finished) continue;
        // Tested before IsReady, whose predicates may use the owner.
        if (!s->ownerLife || !s->ownerLife->alive) {
            Finish(*s);
            continue;
        }
        if (IsReady(*s)) Resume(s);
    }
    if (_hasFinished) {
        std::erase_if(_routines, [](const auto& s) { return s->finished; });
        _hasFinished = false;
    }
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(_routines.begin(), _routines.end(),
                                             [](const auto& s) { return !s->finished; }));
}

void RoutineScheduler::StopAll() {
    // Move out first: destroying frames may run destructors that start routines.
    auto all = std::move(_routines);
    _routines.clear();
    // Finishing an entry twice is harmless, as DestroyFrame does nothing once the handle is empty.
    for (auto& s : all) Finish(*s);
}

}  // namespace dusk
