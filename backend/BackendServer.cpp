#include "backend/BackendServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace dusk::backend {
namespace {

// What a handler leaves for the log line of its request. httplib routes a request and
// then calls the logger on the same worker thread, so a thread-local carries it across.
struct RequestContext {
    std::chrono::steady_clock::time_point start;
    bool timed = false;
    std::size_t bytes = 0;
    std::string note;
};
thread_local RequestContext tlsRequest;

std::string_view QueryOf(const httplib::Request& req) {
    std::string_view target = req.target;
    std::size_t q = target.find('?');
    return q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
}

void Send(httplib::Response& res, HttpReply reply) {
    res.status = reply.status;
    tlsRequest.bytes = reply.BodyText().size();
    tlsRequest.note = std::move(reply.note);
    if (reply.document) {
        // Streamed from the shared document: no copy per request. (httplib compresses only
        // plain bodies, so the configuration is sent uncompressed, which is also cheap.)
        auto document = std::move(reply.document);
        std::size_t size = document->Text().size();
        res.set_content_provider(
            size, reply.contentType,
            [document](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return sink.write(document->Text().data() + offset, length);
            });
    } else {
        res.set_content(reply.body, reply.contentType);
    }
}

const char* Reason(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 403:
            return "forbidden";
        case 404:
            return "no such endpoint";
        case 405:
            return "method not allowed";
        case 413:
            return "request body too large";
        case 414:
            return "request URI too long";
        case 415:
            return "unsupported media type";
        case 500:
            return "internal error";
        default:
            return "request refused";
    }
}

// httplib listens with a backlog of 5: a burst of more simultaneous connections
// overflows it and the kernel drops their SYNs, which clients retry only after a
// second. Listening again on the bound socket raises the backlog in place.
class BacklogServer : public httplib::Server {
public:
    bool RaiseBacklog(int backlog) { return ::listen(svr_sock_, backlog) == 0; }
};

constexpr int kListenBacklog = 1024;

}  // namespace

struct BackendServer::Impl {
    enum class State { Idle, Serving, Done };

    Impl(BackendService& s, RequestLog& l, ServerSettings st) : service(s), log(l), settings(st) {}

    void Route();
    void MethodNotAllowed(const std::string& path, const char* allow, bool getAllowed);

    BackendService& service;
    RequestLog& log;
    ServerSettings settings;
    BacklogServer http;
    int port = -1;
    std::atomic<std::uint64_t> served{0};

    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Idle;
    bool stopRequested = false;
    bool stopSent = false;
};

void BackendServer::Impl::MethodNotAllowed(const std::string& path, const char* allow,
                                           bool getAllowed) {
    auto refuse = [allow](const httplib::Request&, httplib::Response& res) {
        res.set_header("Allow", allow);
        Send(res, BackendService::Error(405, std::string("use ") + allow));
    };
    if (!getAllowed) http.Get(path, refuse);
    if (getAllowed) http.Post(path, refuse);
    http.Put(path, refuse);
    http.Patch(path, refuse);
    http.Delete(path, refuse);
    http.Options(path, refuse);
}

void BackendServer::Impl::Route() {
    // HEAD is routed to GET handlers by httplib; it must not record a request.
    auto getOnly = [](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "HEAD") return false;
        res.set_header("Allow", "GET");
        Send(res, BackendService::Error(405, "use GET"));
        return true;
    };
    http.Get("/settings.php", [this, getOnly](const httplib::Request& req, httplib::Response& res) {
        if (!getOnly(req, res)) Send(res, service.Settings(QueryOf(req)));
    });
    http.Get("/stats.php", [this, getOnly](const httplib::Request& req, httplib::Response& res) {
        if (!getOnly(req, res)) Send(res, service.Stats(QueryOf(req)));
    });
    http.Post("/operations.php", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, service.Operations(QueryOf(req), req.get_header_value("Content-Type"), req.body));
    });
    http.Get("/summary", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, service.Summary(req.remote_addr));
    });
    MethodNotAllowed("/settings.php", "GET", true);
    MethodNotAllowed("/stats.php", "GET", true);
    MethodNotAllowed("/summary", "GET", true);
    MethodNotAllowed("/operations.php", "POST", false);

    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tlsRequest = RequestContext{std::chrono::steady_clock::now(), true, 0, {}};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Errors raised by httplib itself (404, 413, 414, a malformed request) get the same
    // JSON body as the handlers' own refusals.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty() || res.content_provider_)
                return httplib::Server::HandlerResponse::Unhandled;
            std::string body = nlohmann::json{{"error", Reason(res.status)}}.dump();
            tlsRequest.bytes = body.size();
            if (tlsRequest.note.empty()) tlsRequest.note = Reason(res.status);
            res.set_content(body, "application/json");
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown exception";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            log.Error("handler failed: " + RequestLog::Sanitize(what));
            Send(res, BackendService::Error(500, Reason(500)));
        });
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        RequestLine line;
        line.remoteAddress = req.remote_addr;
        line.method = req.method;
        line.path = req.path;
        line.status = res.status;
        line.bytes = tlsRequest.bytes ? tlsRequest.bytes : res.body.size();
        if (tlsRequest.timed) {
            line.milliseconds = std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - tlsRequest.start)
                                    .count();
        }
        line.note = std::move(tlsRequest.note);
        tlsRequest = RequestContext{};
        log.Request(line);
        served.fetch_add(1, std::memory_order_relaxed);
    });
}

BackendServer::BackendServer(BackendService& service, RequestLog& log, ServerSettings settings)
    : _impl(std::make_unique<Impl>(service, log, settings)) {
    Impl& impl = *_impl;
    std::size_t threads = static_cast<std::size_t>(std::max(1, settings.threads));
    impl.http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    impl.http.set_keep_alive_timeout(settings.keepAliveSeconds);
    impl.http.set_keep_alive_max_count(settings.keepAliveMaxRequests);
    impl.http.set_read_timeout(settings.readTimeoutSeconds, 0);
    impl.http.set_write_timeout(settings.readTimeoutSeconds, 0);
    impl.http.set_payload_max_length(settings.maxBodyBytes);
    // Replies go out as a header write and a body write; without this, Nagle's algorithm
    // holds the body back until the client's delayed ACK (tens of milliseconds).
    impl.http.set_tcp_nodelay(true);
    // httplib's default also sets SO_REUSEPORT, which lets a second backend bind the same
    // port and silently take half of the requests. SO_REUSEADDR alone still allows a quick
    // restart while old connections sit in TIME_WAIT.
    impl.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    impl.Route();
}

BackendServer::~BackendServer() {
    Stop();
}

int BackendServer::Bind(const std::string& address, int port, std::string* error) {
    Impl& impl = *_impl;
    errno = 0;
    int bound = -1;
    if (port == 0) {
        bound = impl.http.bind_to_any_port(address);
    } else if (impl.http.bind_to_port(address, port)) {
        bound = port;
    }
    if (bound < 0) {
        if (error) {
            *error = "cannot listen on " + address + " port " + std::to_string(port) +
                     (errno ? std::string(": ") + std::strerror(errno) : std::string());
        }
        return -1;
    }
    if (!impl.http.RaiseBacklog(kListenBacklog))
        impl.log.Warning("cannot raise the listen backlog: " + std::string(std::strerror(errno)));
    impl.port = bound;
    return bound;
}

bool BackendServer::Serve() {
    Impl& impl = *_impl;
    {
        std::lock_guard lock(impl.mutex);
        if (impl.port < 0 || impl.state != Impl::State::Idle) return false;
        if (impl.stopRequested) return true;
        impl.state = Impl::State::Serving;
    }
    impl.changed.notify_all();
    bool ok = impl.http.listen_after_bind();
    {
        std::lock_guard lock(impl.mutex);
        impl.state = Impl::State::Done;
    }
    impl.changed.notify_all();
    return ok;
}

void BackendServer::Stop() {
    Impl& impl = *_impl;
    std::unique_lock lock(impl.mutex);
    impl.stopRequested = true;
    // httplib's stop() acts only once its accept loop runs, and must be called only
    // once (a second call asserts), so wait for that moment and send it then.
    while (impl.state == Impl::State::Serving) {
        if (!impl.stopSent && impl.http.is_running()) {
            impl.http.stop();
            impl.stopSent = true;
        }
        impl.changed.wait_for(lock, std::chrono::milliseconds(2));
    }
}

int BackendServer::Port() const {
    return _impl->port;
}

std::uint64_t BackendServer::RequestsServed() const {
    return _impl->served.load();
}

}  // namespace dusk::backend
