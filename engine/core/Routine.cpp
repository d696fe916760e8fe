/*
 * Turns the co_await expressions of a routine into wait requests. An await_transform overload
 * builds a WaitSpec in the awaiter; await_suspend then stamps it with the current frame and moves
 * it into the RoutineState, where the scheduler reads it. A Routine owns its coroutine frame until
 * Release hands it over.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace dusk {

bool RoutineHandle::IsRunning() const {
    return _state && !_state->finished;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held so far has no other owner and would leak if it were merely overwritten.
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();  // never started
}

void Routine::WaitAwaiter::await_suspend(Handle) noexcept {
    if (promise->state) {
        request.frame = World::Current().GetTime().frameCount;
        promise->state->wait = std::move(request);
    }
}

namespace {
Routine::WaitAwaiter Make(Routine::promise_type* p, WaitSpec::Kind kind) {
    Routine::WaitAwaiter a{p, {}};
    a.request.kind = kind;
    return a;
}
}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    auto a = Make(this, WaitSpec::Kind::ScaledTime);
    // The deadline is fixed when the co_await is evaluated: 0.5 seconds requested at time 10 gives
    // 10.5.
    a.request.until = World::Current().GetTime().time + w.seconds;
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    auto a = Make(this, WaitSpec::Kind::RealTime);
    a.request.until = World::Current().GetTime().unscaledTime + w.seconds;
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return Make(this, WaitSpec::Kind::NextFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    auto a = Make(this, WaitSpec::Kind::Until);
    a.request.predicate = std::move(w.predicate);
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    auto a = Make(this, WaitSpec::Kind::While);
    a.request.predicate = std::move(w.predicate);
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& h) {
    auto a = Make(this, WaitSpec::Kind::Routine);
    // Sharing the state keeps its finished flag readable after the scheduler has dropped the
    // routine. An empty handle gives a null pointer, which the scheduler treats as a wait that is
    // over.
    a.request.routine = h.State();
    return a;
}

Routine::WaitAwaiter Routine::promise_type::await_transform(Routine&& child) {
    RoutineHandle h;
    // With no living owner the child is not started, and its frame is destroyed along with the
    // Routine the caller passed in.
    if (state && state->owner && state->ownerLife && state->ownerLife->alive) {
        h = state->owner->StartRoutine(std::move(child));
    }
    return await_transform(h);
}

Routine::WaitAwaiter Routine::promise_type::AwaitAsync(std::shared_ptr<AsyncOperation> op) {
    auto a = Make(this, WaitSpec::Kind::Async);
    a.request.async = std::move(op);
    return a;
}

}  // namespace dusk
