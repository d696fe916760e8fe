#pragma once
// The HTTP side of the backend: routes the game's three endpoints and the
// summary onto BackendService over libmicrohttpd. A few polling threads serve
// every connection from epoll, so a client that sends slowly holds memory only,
// never a thread; limits on connections, header and body sizes and the whole
// time a request may take keep any one client from taking the service down.
//
// Life cycle: Bind() (the port is known from then on and connections queue),
// Serve() on one thread until Stop() from any other. Stop() stops accepting, lets
// the requests being handled finish (a row is stored before its reply is
// written, so a stop never loses an acknowledged row), then closes the rest.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "backend/BackendService.h"
#include "backend/RequestLog.h"
#include "backend/RequestValidator.h"

namespace dusk::backend {

/// Tuning and limits of the HTTP server.
struct ServerSettings {
    /// Polling threads; each serves any number of connections, one handler at a time.
    int threads = 16;
    /// Seconds a connection may stay silent (idle keep-alive, or a stalled send) before it is
    /// closed.
    std::time_t idleSeconds = 5;
    /// Seconds a whole request may take, from its connection's start or the previous reply
    /// until its reply is sent; a client still sending then is cut off.
    std::time_t requestSeconds = 10;
    /// Requests served on one connection before it is closed.
    std::size_t keepAliveMaxRequests = 100;
    /// Largest request body; a larger declared one is refused with 413 before it is read.
    std::size_t maxBodyBytes = RequestValidator::kMaxBodyBytes;
    /// Memory of one connection for its request line and headers; beyond it: 431 (or 414
    /// for the request line alone).
    std::size_t maxHeaderBytes = 16 * 1024;
    /// Most header lines in one request; more get 431.
    std::size_t maxHeaderCount = 64;
    /// Longest request target (path and query); longer ones get 414.
    std::size_t maxTargetBytes = 8 * 1024;
    /// Open connections in total, and from any one client address; more are closed at once.
    unsigned maxConnections = 4096;
    unsigned maxConnectionsPerAddress = 64;
    /// Seconds Stop() waits for requests being handled before it closes every connection.
    std::time_t stopGraceSeconds = 2;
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
    /// served, or when the server cannot start.
    bool Serve();
    /// Ends Serve(), waiting for the requests in flight (at most stopGraceSeconds).
    /// Callable from any thread, also before Serve() (which then returns at once) and more
    /// than once.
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
