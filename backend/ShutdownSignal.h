#pragma once
// Turns SIGINT, SIGTERM and SIGHUP into calls on an ordinary thread, so the
// handler may lock, log and stop the server (nothing of that is allowed in a
// signal handler). The signals are blocked in the constructing thread and in
// every thread it starts afterwards; build this before any other thread.
#include <atomic>
#include <functional>
#include <thread>

#include <csignal>

namespace dusk::backend {

class ShutdownSignal {
public:
    using Handler = std::function<void(int signal)>;

    /// Starts watching; `handler` runs on the watcher thread, once per signal received.
    explicit ShutdownSignal(Handler handler);
    /// Stops watching, drops the watched signals still pending, and restores the thread's
    /// previous signal mask.
    ~ShutdownSignal();
    ShutdownSignal(const ShutdownSignal&) = delete;
    ShutdownSignal& operator=(const ShutdownSignal&) = delete;

private:
    void Watch();

    Handler _handler;
    sigset_t _watched{};
    sigset_t _previous{};
    std::atomic<bool> _quit{false};
    std::thread _thread;
};

}  // namespace dusk::backend
