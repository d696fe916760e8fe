/*
 * Wraps one blocking IPv4 connection to the local server, opened in the constructor and closed in
 * the destructor. Bytes go out exactly as given, and both reading methods wait with poll before
 * each receive, so a silent server cannot hang a test.
 */
#include "RawSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace dusk::backend::test {

RawSocket::RawSocket(int port, const char* source) {
    _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_fd < 0) return;
    // The port stays 0, so bind fixes the source address and the system picks the port.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(_fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(_fd);
        // Marks the object as unconnected and keeps the destructor from closing the descriptor
        // twice.
        _fd = -1;
    }
}

RawSocket::~RawSocket() {
    if (_fd >= 0) ::close(_fd);
}

bool RawSocket::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
        // whole test program. A send may take just part of the bytes, so the loop continues with
        // the rest.
        ssize_t n = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string RawSocket::ReadAll(int timeoutMs) {
    std::string out;
    char buffer[4096];
    for (;;) {
        pollfd p{_fd, POLLIN, 0};
        // The timeout starts anew with each chunk: it limits the silence between arrivals, not the
        // total time.
        if (::poll(&p, 1, timeoutMs) <= 0) break;
        ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

bool RawSocket::ClosedByPeer(int timeoutMs) {
    char buffer[4096];
    for (;;) {
        pollfd p{_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        // A reset counts as closed too. Data arriving before that is read and thrown away.
        if (n <= 0) return true;
    }
}

int StatusOf(const std::string& reply) {
    // "HTTP/1.1 431 ..."
    if (reply.rfind("HTTP/1.", 0) != 0 || reply.size() < 12) return 0;
    // The code starts at offset 9, after "HTTP/1.1 ", and its three digits explain the minimum
    // length of 12.
    return std::atoi(reply.c_str() + 9);
}

}  // namespace dusk::backend::test
