#pragma once
// A bare TCP client for the attacks a real HTTP client will not make: bytes sent
// one at a time, endless header lines, a body larger than declared. It connects
// from a chosen loopback address (all of 127.0.0.0/8 reaches the server), so a
// test can play several clients on one machine.
#include <string>
#include <string_view>

namespace dusk::backend::test {

class RawSocket {
public:
    /// Connects to 127.0.0.1:`port` from `source` (an address in 127.0.0.0/8).
    RawSocket(int port, const char* source = "127.0.0.1");
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool Connected() const { return _fd >= 0; }
    /// Sends all of `bytes`; false once the peer has closed or reset the connection.
    bool Send(std::string_view bytes);
    /// What arrives until the peer closes or `timeoutMs` pass with nothing new.
    std::string ReadAll(int timeoutMs = 3000);
    /// True when the peer has closed the connection within `timeoutMs`.
    bool ClosedByPeer(int timeoutMs);

private:
    int _fd = -1;
};

/// The status code of an HTTP reply text, or 0.
int StatusOf(const std::string& reply);

}  // namespace dusk::backend::test
