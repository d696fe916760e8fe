#include "backend/ShutdownSignal.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace dusk::backend {

ShutdownSignal::ShutdownSignal(Handler handler) : _handler(std::move(handler)) {
    sigemptyset(&_watched);
    sigaddset(&_watched, SIGINT);
    sigaddset(&_watched, SIGTERM);
    sigaddset(&_watched, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &_watched, &_previous);
    _thread = std::thread([this] { Watch(); });
}

ShutdownSignal::~ShutdownSignal() {
    _quit = true;
    if (_thread.joinable()) _thread.join();
    // A signal that came while stopping (a second Ctrl-C) is still pending; unblocked, it
    // would kill the process before the store is closed. Consume it first.
    const timespec now{0, 0};
    siginfo_t info{};
    while (sigtimedwait(&_watched, &info, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
}

void ShutdownSignal::Watch() {
    // A short timed wait rather than sigwait, so the destructor can end the thread
    // without sending it a signal of its own.
    const timespec tick{0, 100'000'000};
    while (!_quit) {
        siginfo_t info{};
        int signal = sigtimedwait(&_watched, &info, &tick);
        if (signal > 0 && _handler) _handler(signal);
    }
}

}  // namespace dusk::backend
