/*
 * Runs libmicrohttpd on a listening socket opened here and turns its callbacks into calls on the
 * service. OnConnection ties a record to each socket, OnTarget stores the raw target, OnRequest
 * feeds Handle(), which checks the request, collects a body and dispatches, and Reply() queues and
 * logs the answer; OnCompleted then resets the record for the connection's next request. These
 * callbacks run on the library's threads and share the connection table and two atomic counters,
 * while Serve() and Stop() coordinate through a mutex and a condition variable. Bind() must
 * succeed before Serve(), which runs the library at most once.
 */
#include "backend/BackendServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <mutex>
#include <thread>

#include "backend/ConnectionTable.h"

namespace dusk::backend {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 1024;
// Also the precision of the request time limit: an overdue request may live about this much longer
// before a sweep finds it.
constexpr auto kSweepInterval = std::chrono::milliseconds(200);

// The routes: each path answers one method; the others get 405 with an Allow header.
const char* AllowedMethod(std::string_view path) {
    // A path added here also needs a branch in Dispatch(), whose last line takes whatever the
    // others did not. Null means there is no such path and becomes a 404.
    if (path == "/settings.php" || path == "/stats.php" || path == "/summary") return "GET";
    if (path == "/operations.php") return "POST";
    return nullptr;
}

// Without a '?' find() gives npos and substr() keeps the whole target. "/stats.php?a=1" gives
// "/stats.php". The view points into the caller's string and is valid only as long as that is
// unchanged.
std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

std::string_view QueryOf(std::string_view target) {
    std::size_t q = target.find('?');
    return q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
}

// A missing header and an empty one both come back as an empty string.
std::string Header(MHD_Connection* c, const char* name) {
    const char* value = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
    return value ? value : "";
}

// With a null iterator the library only counts the values and calls nothing.
std::size_t HeaderCount(MHD_Connection* c) {
    return static_cast<std::size_t>(
        MHD_get_connection_values(c, MHD_HEADER_KIND, nullptr, nullptr));
}

// Gives the numeric address without the port, or "-" if the library has none or the family is
// neither IPv4 nor IPv6.
std::string PeerOf(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return "-";
    char text[INET6_ADDRSTRLEN] = "-";
    const sockaddr* addr = info->client_addr;
    if (addr->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text,
                  sizeof text);
    } else if (addr->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text,
                  sizeof text);
    }
    return text;
}

// Returns the pointer OnConnection stored for this socket, or null when there is none; callers
// must check before using it.
OpenConnection* ConnectionOf(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<OpenConnection*>(info->socket_context) : nullptr;
}

// The response's own reference keeps the shared document alive while it is sent.
void ReleaseDocument(void* holder) {
    // The library calls this when the response itself is destroyed, which may be well after
    // Reply() has returned.
    delete static_cast<std::shared_ptr<const ConfigDocument>*>(holder);
}

// Returns a non-blocking listening socket, or -1. A host name may resolve to several addresses;
// they are tried in the resolver's order and the first that can be bound and listened on is used,
// so just one address is served.
int OpenListener(const std::string& address, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (int rc = getaddrinfo(address.c_str(), service.c_str(), &hints, &found); rc != 0) {
        error = gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        // SO_REUSEADDR allows a quick restart while old connections sit in TIME_WAIT;
        // SO_REUSEPORT is left off, so a second backend cannot silently share the port.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kListenBacklog) != 0) {
            // Read before close(), which may change errno.
            error = std::strerror(errno);
            ::close(fd);
            // Back to -1 so that the loop goes on to the next address; a closed descriptor left
            // here would end it as if it had succeeded.
            fd = -1;
        }
    }
    freeaddrinfo(found);
    return fd;
}

// Asks the kernel for the port, because with a requested port of 0 the number exists only after
// the bind.
int PortOf(int fd) {
    sockaddr_storage addr{};
    socklen_t size = sizeof addr;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) != 0) return -1;
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    return ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port);
}

}  // namespace

// Holds what the public methods and the library's callbacks share. The callbacks receive a plain
// pointer to it, so it must outlive the daemon; Serve() ensures this by stopping the daemon before
// it returns.
struct BackendServer::Impl {
    enum class State { Idle, Serving, Done };

    Impl(BackendService& s, RequestLog& l, ServerSettings st) : service(s), log(l), settings(st) {}

    static MHD_Result OnRequest(void* cls, MHD_Connection* c, const char* url, const char* method,
                                const char* version, const char* upload, size_t* uploadSize,
                                void** requestContext);
    static void* OnTarget(void* cls, const char* uri, MHD_Connection* c);
    static void OnCompleted(void* cls, MHD_Connection* c, void** requestContext,
                            MHD_RequestTerminationCode code);
    static void OnConnection(void* cls, MHD_Connection* c, void** socketContext,
                             MHD_ConnectionNotificationCode code);
    static void OnLibraryMessage(void* cls, const char* format, va_list args);

    MHD_Result Handle(MHD_Connection* c, OpenConnection& conn, std::string_view method,
                      const char* upload, size_t* uploadSize);
    HttpReply Dispatch(MHD_Connection* c, OpenConnection& conn, std::string_view method);
    MHD_Result Reply(MHD_Connection* c, OpenConnection& conn, std::string_view method,
                     HttpReply reply, const char* allow = nullptr);
    void Sweep();

    BackendService& service;
    RequestLog& log;
    ServerSettings settings;
    ConnectionTable connections;
    int listenFd = -1;
    int port = -1;
    std::atomic<std::uint64_t> served{0};
    // Requests between their first Handle() call and OnCompleted. Serve() waits for this to reach
    // zero when stopping, so each increment needs exactly one decrement.
    std::atomic<int> inFlight{0};

    // Guards `state` and `stopRequested`; `changed` is signalled when either changes.
    std::mutex mutex;
    std::condition_variable changed;
    // Moves from Idle to Serving to Done, or straight to Done if the daemon can't start, and never
    // back, so one server object serves once.
    State state = State::Idle;
    bool stopRequested = false;
};

void* BackendServer::Impl::OnTarget(void*, const char* uri, MHD_Connection* c) {
    // The raw target, before the library decodes it: the validator decodes it strictly
    // itself (a repeated key or a malformed escape is refused, not merged or guessed).
    if (OpenConnection* conn = ConnectionOf(c)) {
        // Copied because the record needs the target until the reply is logged, through several
        // callbacks for a POST.
        conn->target = uri ? uri : "";
        // Starting point of the duration in the request log.
        conn->requestStart = Clock::now();
    }
    return nullptr;
}

void BackendServer::Impl::OnConnection(void* cls, MHD_Connection* c, void** socketContext,
                                       MHD_ConnectionNotificationCode code) {
    Impl& impl = *static_cast<Impl*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        // The descriptor is recorded so that the table has the socket at hand for the connection;
        // -1 stands for unknown.
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
        *socketContext = impl.connections.Open(info ? info->connect_fd : -1);
    } else if (*socketContext) {
        impl.connections.Close(static_cast<OpenConnection*>(*socketContext));
        *socketContext = nullptr;
    }
}

// Runs once the library is done with a request, whether it was answered or broken off, and clears
// what belongs to that request. The reply count `requests` is left alone, because the keep-alive
// limit covers the whole connection.
void BackendServer::Impl::OnCompleted(void* cls, MHD_Connection* c, void** requestContext,
                                      MHD_RequestTerminationCode) {
    Impl& impl = *static_cast<Impl*>(cls);
    OpenConnection* conn = ConnectionOf(c);
    if (!conn) return;
    // A request can end before Handle() ever saw it, for example when its headers never arrive in
    // full. Such a request was not counted, and subtracting it would push the counter below zero.
    if (conn->started) impl.inFlight.fetch_sub(1);
    conn->started = false;
    conn->bodyTooLarge = false;
    conn->body.clear();
    // Asks for the buffer's memory back, so that an idle keep-alive connection need not hold on to
    // the size of its last body.
    conn->body.shrink_to_fit();
    conn->target.clear();
    ConnectionTable::Restart(*conn);
    *requestContext = nullptr;
}

void BackendServer::Impl::OnLibraryMessage(void* cls, const char* format, va_list args) {
    // vsnprintf cuts a longer message at 511 characters and always terminates it.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    static_cast<Impl*>(cls)->log.Warning("http: " + RequestLog::Sanitize(line));
}

MHD_Result BackendServer::Impl::OnRequest(void* cls, MHD_Connection* c, const char*,
                                          const char* method, const char*, const char* upload,
                                          size_t* uploadSize, void** requestContext) {
    Impl& impl = *static_cast<Impl*>(cls);
    OpenConnection* conn = ConnectionOf(c);
    // MHD_NO makes the library close the connection without a reply.
    if (!conn) return MHD_NO;
    *requestContext = conn;
    return impl.Handle(c, *conn, method ? method : "", upload, uploadSize);
}

// The library calls this several times for one request. The first call has only the headers, and a
// GET is answered there. A POST returns MHD_YES, then gets one call for each piece of body, and a
// last one with size zero, which dispatches it. `started` tells the first call from the others.
MHD_Result BackendServer::Impl::Handle(MHD_Connection* c, OpenConnection& conn,
                                       std::string_view method, const char* upload,
                                       size_t* uploadSize) {
    if (!conn.started) {
        // Headers are in; everything that can be refused without the body is refused now.
        conn.started = true;
        inFlight.fetch_add(1);
        // Checked ahead of the path lookup, so an overlong target gets 414 even if its path is
        // unknown.
        if (conn.target.size() > settings.maxTargetBytes)
            return Reply(c, conn, method, BackendService::Error(414, "request target too long"));
        if (HeaderCount(c) > settings.maxHeaderCount)
            return Reply(c, conn, method, BackendService::Error(431, "too many header lines"));
        const char* allow = AllowedMethod(PathOf(conn.target));
        if (!allow) return Reply(c, conn, method, BackendService::Error(404, "no such endpoint"));
        // HEAD is refused too: it would record a request without the client reading it.
        if (method != allow) {
            return Reply(c, conn, method, BackendService::Error(405, std::string("use ") + allow),
                         allow);
        }
        if (method != "POST") return Reply(c, conn, method, Dispatch(c, conn, method));
        // An early refusal for a declared size. The length test turns away more than 12 characters
        // before any conversion; a missing header passes, and the body is then measured as it
        // arrives.
        std::string length = Header(c, "Content-Length");
        if (!length.empty() && (length.size() > 12 ||
                                std::strtoull(length.c_str(), nullptr, 10) > settings.maxBodyBytes))
            return Reply(c, conn, method, BackendService::Error(413, "request body too large"));
        // Returning without a queued reply asks the library to go on and deliver the body.
        return MHD_YES;
    }
    // Each piece must be marked as consumed by setting the size to zero, whether kept or dropped;
    // otherwise the library would offer the same bytes again.
    if (*uploadSize != 0) {
        // A chunked body has no declared size: it is counted as it comes and dropped once
        // over the limit (the request time bounds how long that may go on).
        if (!conn.bodyTooLarge && conn.body.size() + *uploadSize <= settings.maxBodyBytes) {
            conn.body.append(upload, *uploadSize);
        } else {
            // The flag stays set for the rest of the request. With a limit of 1000 and 900 bytes
            // held, a piece of 200 makes 1100 and empties the buffer; a following piece of 50
            // would fit, but is dropped too, so a body with a gap never reaches the service.
            conn.bodyTooLarge = true;
            conn.body.clear();
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    // The body has ended, so the refusal held back during the upload can go out now.
    if (conn.bodyTooLarge)
        return Reply(c, conn, method, BackendService::Error(413, "request body too large"));
    return Reply(c, conn, method, Dispatch(c, conn, method));
}

HttpReply BackendServer::Impl::Dispatch(MHD_Connection* c, OpenConnection& conn, std::string_view) {
    std::string_view path = PathOf(conn.target);
    std::string_view query = QueryOf(conn.target);
    // Exceptions are stopped here because the callers are callbacks of a C library, which can't
    // pass them on. The client gets a plain 500 and the details go to the log.
    try {
        if (path == "/settings.php") return service.Settings(query);
        if (path == "/stats.php") return service.Stats(query);
        if (path == "/summary") return service.Summary(PeerOf(c));
        // Only /operations.php is left: Handle() has already refused paths AllowedMethod() doesn't
        // know.
        return service.Operations(query, Header(c, "Content-Type"), conn.body);
    } catch (const std::exception& e) {
        log.Error("handler failed: " + RequestLog::Sanitize(e.what()));
    } catch (...) {
        log.Error("handler failed: unknown exception");
    }
    return BackendService::Error(500, "internal error");
}

// Builds the response, queues it and writes the log line, for refusals and results alike. Handle()
// must return its result directly, since a request can have only one reply.
MHD_Result BackendServer::Impl::Reply(MHD_Connection* c, OpenConnection& conn,
                                      std::string_view method, HttpReply reply, const char* allow) {
    MHD_Response* response = nullptr;
    std::size_t bytes = reply.BodyText().size();
    if (reply.document) {
        // Sent from the shared document: no copy per request.
        auto* holder = new std::shared_ptr<const ConfigDocument>(reply.document);
        // The response now owns the holder and frees it through ReleaseDocument. A configuration
        // reload meanwhile may drop the service's reference, but the text being sent stays in
        // memory.
        response = MHD_create_response_from_buffer_with_free_callback_cls(
            bytes, const_cast<char*>((*holder)->Text().data()), &ReleaseDocument, holder);
        // Without a response nothing will call ReleaseDocument, so the holder is freed here.
        if (!response) delete holder;
    } else {
        // `reply` is gone when this function returns, possibly before the bytes are sent, so the
        // library needs its own copy.
        response = MHD_create_response_from_buffer(reply.body.size(), reply.body.data(),
                                                   MHD_RESPMEM_MUST_COPY);
    }
    if (!response) return MHD_NO;
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, reply.contentType.c_str());
    if (allow) MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, allow);
    // Counts this reply before comparing: with a limit of 100 the hundredth reply carries "close"
    // and ends the connection.
    if (++conn.requests >= settings.keepAliveMaxRequests)
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONNECTION, "close");
    // Queuing takes a reference of its own, so the one from creation is released right after it.
    MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);

    RequestLine line;
    line.remoteAddress = PeerOf(c);
    line.method = std::string(method);
    line.path = std::string(PathOf(conn.target));
    line.status = reply.status;
    line.bytes = bytes;
    // Measures from the arrival of the request target to the queuing of the reply; the time to
    // send it is not included.
    line.milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - conn.requestStart).count();
    line.note = std::move(reply.note);
    log.Request(line);
    served.fetch_add(1, std::memory_order_relaxed);
    return queued;
}

// Runs on the thread inside Serve(), with the mutex released. It covers requests that keep
// trickling in data, which the library's idle timeout doesn't catch because each byte restarts it.
void BackendServer::Impl::Sweep() {
    std::size_t cut = connections.CutOlderThan(std::chrono::seconds(settings.requestSeconds));
    if (cut > 0) {
        log.Warning("closed " + std::to_string(cut) + " connection(s) whose request took over " +
                    std::to_string(settings.requestSeconds) + " s");
    }
}

BackendServer::BackendServer(BackendService& service, RequestLog& log, ServerSettings settings)
    : _impl(std::make_unique<Impl>(service, log, settings)) {}

BackendServer::~BackendServer() {
    Stop();
    // Serve() closes the socket itself after a normal run, so one is left here only when Serve()
    // never ran, returned early or couldn't start the daemon.
    if (_impl->listenFd >= 0) ::close(_impl->listenFd);
}

// The socket already listens when this returns, so the kernel queues clients until Serve() starts.
// A failed attempt leaves the server unbound, and Bind() may be called again.
int BackendServer::Bind(const std::string& address, int port, std::string* error) {
    Impl& impl = *_impl;
    if (impl.listenFd >= 0) {
        if (error) *error = "already bound";
        return -1;
    }
    std::string reason;
    int fd = OpenListener(address, port, reason);
    int bound = fd >= 0 ? PortOf(fd) : -1;
    if (bound < 0) {
        // The socket may be open even though its port could not be read.
        if (fd >= 0) ::close(fd);
        if (error)
            *error =
                "cannot listen on " + address + " port " + std::to_string(port) + ": " + reason;
        return -1;
    }
    impl.listenFd = fd;
    impl.port = bound;
    return bound;
}

bool BackendServer::Serve() {
    Impl& impl = *_impl;
    // Held from the checks until the state is Serving, so a Stop() on another thread comes either
    // before the start and is seen here, or after it and waits for the end.
    std::unique_lock lock(impl.mutex);
    if (impl.port < 0 || impl.state != Impl::State::Idle) return false;
    // The state stays Idle, so a later call also returns true at once.
    if (impl.stopRequested) return true;
    // The daemon gets the socket opened by Bind() and so needs no port of its own, hence the 0. At
    // least one polling thread is requested even if the setting is lower.
    const ServerSettings& s = impl.settings;
    // Epoll threads: a connection costs a descriptor and its memory pool, never a thread.
    MHD_Daemon* daemon = MHD_start_daemon(
        MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_ITC | MHD_USE_ERROR_LOG, 0,
        nullptr, nullptr, &Impl::OnRequest, &impl, MHD_OPTION_EXTERNAL_LOGGER,
        &Impl::OnLibraryMessage, &impl, MHD_OPTION_LISTEN_SOCKET, impl.listenFd,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(std::max(1, s.threads)),
        MHD_OPTION_CONNECTION_LIMIT, s.maxConnections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
        s.maxConnectionsPerAddress, MHD_OPTION_CONNECTION_TIMEOUT,
        static_cast<unsigned>(s.idleSeconds), MHD_OPTION_CONNECTION_MEMORY_LIMIT, s.maxHeaderBytes,
        MHD_OPTION_URI_LOG_CALLBACK, &Impl::OnTarget, &impl, MHD_OPTION_NOTIFY_COMPLETED,
        &Impl::OnCompleted, &impl, MHD_OPTION_NOTIFY_CONNECTION, &Impl::OnConnection, &impl,
        MHD_OPTION_END);
    if (!daemon) {
        impl.log.Error("cannot start the HTTP server");
        // Done, not Idle, so that a second Serve() is refused and Stop() has nothing to wait for.
        impl.state = Impl::State::Done;
        impl.changed.notify_all();
        return false;
    }
    impl.state = Impl::State::Serving;
    impl.changed.notify_all();
    while (!impl.stopRequested) {
        // Wakes on a notification or after the interval. An early wake-up only means an extra
        // sweep, as the loop condition decides whether to stop.
        impl.changed.wait_for(lock, kSweepInterval);
        // Released during the sweep so that Stop() can set its flag without waiting for table work
        // and logging.
        lock.unlock();
        impl.Sweep();
        lock.lock();
    }
    // The lock stays open through the whole shutdown below, so other callers of Stop() can enter
    // and wait.
    lock.unlock();
    // No new connections; the requests being handled finish and their replies go out.
    MHD_quiesce_daemon(daemon);
    auto grace = Clock::now() + std::chrono::seconds(s.stopGraceSeconds);
    // Checks every 5 ms until the last request has completed or the grace period is over. A POST
    // still uploading counts as in flight and can use up the whole period.
    while (impl.inFlight.load() > 0 && Clock::now() < grace)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Closes the remaining connections and joins the library's threads; from here on no callback
    // uses this object. Only then may the state become Done, which lets Stop() return and the
    // owner destroy the server.
    MHD_stop_daemon(daemon);
    lock.lock();
    ::close(impl.listenFd);
    // Quiescing gave the socket back to this code, which has just closed it. Clearing the number
    // keeps the destructor from closing a descriptor that may by then belong to something else.
    impl.listenFd = -1;
    impl.state = Impl::State::Done;
    impl.changed.notify_all();
    return true;
}

void BackendServer::Stop() {
    Impl& impl = *_impl;
    std::unique_lock lock(impl.mutex);
    impl.stopRequested = true;
    impl.changed.notify_all();
    // Returns at once in Idle or Done and waits only while Serving, until Serve() has brought the
    // daemon down.
    impl.changed.wait(lock, [&] { return impl.state != Impl::State::Serving; });
}

int BackendServer::Port() const {
    // Keeps its value after Serve() has ended, as only Bind() sets it.
    return _impl->port;
}

std::uint64_t BackendServer::RequestsServed() const {
    return _impl->served.load();
}

}  // namespace dusk::backend
