#pragma once
// The open connections of the server with the moment their current request
// began, so that a client sending slower than the whole-request limit is cut
// off: the server's own time-out counts silence only, and one byte a second
// is never silent.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_set>

namespace dusk::backend {

/// One open connection. Its request fields are touched only on the connection's own
/// polling thread; `sinceTicks` is read by the sweeper too.
struct OpenConnection {
    int fd = -1;
    std::atomic<std::int64_t> sinceTicks{0};
    bool cut = false;
    /// Requests answered on this connection.
    std::size_t requests = 0;
    /// The request being received: its raw target, body and whether its handler began.
    std::string target;
    std::string body;
    bool started = false;
    bool bodyTooLarge = false;
    std::chrono::steady_clock::time_point requestStart;
};

class ConnectionTable {
public:
    using Clock = std::chrono::steady_clock;

    /// A new connection on socket `fd`; owned by the table until Close().
    OpenConnection* Open(int fd);
    /// Forgets the connection before its socket is closed.
    void Close(OpenConnection* connection);
    /// The current request of `connection` ended; the next one starts its time now.
    static void Restart(OpenConnection& connection);

    /// Shuts down the socket of every connection whose request began more than `limit`
    /// ago (the polling thread then closes it); returns how many were cut now.
    std::size_t CutOlderThan(Clock::duration limit);
    std::size_t Count();

    ~ConnectionTable();

private:
    std::mutex _mutex;
    std::unordered_set<OpenConnection*> _open;
};

}  // namespace dusk::backend
