#pragma once
// The HTTP side of the backend: routes the game's three endpoints and the
// summary onto BackendService over cpp-httplib, with a pool of worker threads,
// a body-size limit, JSON error bodies and one log line per request.
//
// Life cycle: Bind() (the port is known from then on and connections queue),
// Serve() on one thread until Stop() from any other. Stop() lets the requests
// in flight finish: a row is stored before its reply is written, so a stop
// never loses an acknowledged row.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "backend/BackendService.h"
#include "backend/RequestLog.h"

namespace dusk::backend {

/// Tuning of the HTTP server.
struct ServerSettings {
    /// Worker threads answering requests (each serves one connection at a time).
    int threads = 16;
    /// Seconds an idle keep-alive connection is held; also bounds how long Stop() waits.
    std::time_t keepAliveSeconds = 2;
    /// Requests served on one connection before it is closed (httplib's default is 5).
    std::size_t keepAliveMaxRequests = 100;
    /// Seconds a client may take to send its request.
    std::time_t readTimeoutSeconds = 5;
    /// Largest request body read; larger ones are refused with 413.
    std::size_t maxBodyBytes = 16 * 1024;
};

class BackendServer {
public:
    /// `service` and `log` must outlive the server.
    BackendServer(BackendService& service, RequestLog& log, ServerSettings settings = {});
    /// Stops a running Serve() first.
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    /// Binds to `address` (an IPv4 or IPv6 address or a host name) and `port` (0: a free
    /// one). Returns the bound port, or -1 with `error` set.
    int Bind(const std::string& address, int port, std::string* error = nullptr);
    /// Serves until Stop() (at once when Stop() came first); false when not bound, already
    /// served, or when listening fails.
    bool Serve();
    /// Ends Serve(), waiting for the requests in flight. Callable from any thread, also
    /// before Serve() (which then returns at once) and more than once.
    void Stop();

    /// The bound port, or -1.
    int Port() const;
    /// Requests answered so far (any status).
    std::uint64_t RequestsServed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace dusk::backend
