#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the World once
// per frame, after Update. A routine suspends with one of
//   co_await WaitForSeconds{t};          scaled game time
//   co_await WaitForSecondsRealtime{t};  real time
//   co_await NextFrame{};
//   co_await WaitUntil{predicate};  co_await WaitWhile{predicate};
//   co_await operation;                  a std::shared_ptr to an AsyncOperation
//   co_await handle;                     another started routine (RoutineHandle)
//   co_await SomeRoutine();              starts it on the same owner and waits for it
// A wait never ends in the frame it began; a wait of t seconds ends in the first
// frame at which at least t seconds have elapsed.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace dusk {

class Component;
struct RoutineState;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

/// What a suspended routine waits for.
struct WaitSpec {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, Until, While, Async, Routine };
    Kind kind = Kind::None;
    int frame = 0;       ///< frame in which the wait began
    double until = 0.0;  ///< clock value to reach, for the timed kinds
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> async;
    std::shared_ptr<RoutineState> routine;
};

class Routine;

/// A started routine; empty when the start was refused. Cheap to copy.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    explicit operator bool() const { return _state != nullptr; }
    const std::shared_ptr<RoutineState>& State() const { return _state; }

private:
    std::shared_ptr<RoutineState> _state;
};

/// The return type of a routine function: `Routine Blink() { ... co_await ...; }`.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        promise_type* promise;
        WaitSpec request;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(NextFrame);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);
        WaitAwaiter await_transform(const RoutineHandle& h);
        WaitAwaiter await_transform(Routine&& child);
        template <class Op>
        requires std::is_base_of_v<AsyncOperation, Op> WaitAwaiter
        await_transform(const std::shared_ptr<Op>& op) {
            return AwaitAsync(std::static_pointer_cast<AsyncOperation>(op));
        }
        WaitAwaiter AwaitAsync(std::shared_ptr<AsyncOperation> op);
    };

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Hands the coroutine frame over to a scheduler state.
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

/// Scheduler bookkeeping of one started routine. Owns the coroutine frame.
struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<LifeToken> ownerLife;
    WaitSpec wait;
    bool running = false;   ///< inside resume right now
    bool finished = false;  ///< returned, failed or stopped
    bool stopRequested = false;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() { DestroyFrame(); }
    void DestroyFrame() {
        if (handle) {
            Routine::Handle h = handle;
            handle = {};
            h.destroy();
        }
    }
};

}  // namespace dusk
