/*
 * Runs each web request as a job on a worker pool and completes its HttpRequest there, with a
 * reply or an error text. Get and PostForm fill a Job, Start queues it, and Perform splits the
 * URL, sends through a client of its own and calls Finish once on whichever path it takes. The
 * closing flag and the set of running clients, guarded by one mutex, let the destructor stop sends
 * that are under way.
 */
#include "engine/platform/HttplibClient.h"

#include <httplib.h>

#include <chrono>
#include <cmath>

#include "engine/core/Log.h"

namespace dusk {

struct HttplibClient::Job {
    std::shared_ptr<HttpRequest> request;
    double timeout = kDefaultTimeout;
    bool post = false;
    std::string body;  // the encoded form of a POST
};

HttplibClient::HttplibClient(int workerThreads)
    : _pool(std::make_unique<WorkerPool>(workerThreads)) {}

HttplibClient::~HttplibClient() {
    // Set before the lock is taken: a client registered earlier is in the set and gets stopped,
    // and a worker that comes later sees the flag and cancels itself.
    _closing = true;
    {
        std::lock_guard lock(_flightMutex);
        for (void* c : _inFlight) static_cast<httplib::Client*>(c)->stop();
    }
    // The pool goes while the mutex and the set still exist, because jobs reach both through
    // `this`.
    _pool.reset();
}

bool HttplibClient::SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    size_t hostStart = scheme + 3;
    size_t slash = url.find_first_of("/?#", hostStart);
    origin = url.substr(0, slash);
    if (origin.size() == hostStart) return false;
    path = slash == std::string::npos ? "/" : url.substr(slash);
    // A fragment is not sent to a server; without a '#' the whole path is kept.
    path = path.substr(0, path.find('#'));
    if (path.empty() || path[0] == '?') path.insert(path.begin(), '/');
    return true;
}

std::shared_ptr<HttpRequest> HttplibClient::Get(const std::string& url, double timeoutSeconds) {
    auto job = std::make_shared<Job>();
    job->request = std::make_shared<HttpRequest>("GET", url);
    // Written as "> 0" so that NaN, like zero and negatives, gets the default.
    job->timeout = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeout;
    return Start(job);
}

std::shared_ptr<HttpRequest> HttplibClient::PostForm(const std::string& url,
                                                     const FormFields& fields,
                                                     double timeoutSeconds) {
    auto job = std::make_shared<Job>();
    job->request = std::make_shared<HttpRequest>("POST", url);
    job->timeout = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeout;
    job->post = true;
    job->body = EncodeForm(fields);
    return Start(job);
}

std::shared_ptr<HttpRequest> HttplibClient::Start(std::shared_ptr<Job> job) {
    auto request = job->request;
    // Both callbacks share the job; the second finishes the request if the job is dropped before
    // it runs, so that a routine awaiting it is not left waiting.
    _pool->Post([this, job] { Perform(*job); },
                [job] { job->request->Finish(0, {}, "cancelled"); });
    return request;
}

void HttplibClient::Perform(Job& job) {
    HttpRequest& request = *job.request;
    std::string origin, path;
    if (!SplitUrl(request.Url(), origin, path)) {
        request.Finish(0, {}, "not an http URL");
        return;
    }
    httplib::Client client(origin);
    if (!client.is_valid()) {
        request.Finish(0, {}, "unusable URL");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(job.timeout));
    const auto sec = static_cast<time_t>(job.timeout);
    // The fraction in microseconds: 2.5 s becomes sec 2 and usec 500000.
    const auto usec = static_cast<time_t>((job.timeout - std::floor(job.timeout)) * 1e6);
    client.set_connection_timeout(sec, usec);
    client.set_read_timeout(sec, usec);
    client.set_write_timeout(sec, usec);
    client.set_follow_location(true);
    client.set_keep_alive(false);
    {
        std::lock_guard lock(_flightMutex);
        // Checked under the lock that the destructor holds while stopping clients; otherwise this
        // client could join the set after that loop and run on unstopped.
        if (_closing) {
            request.Finish(0, {}, "cancelled");
            return;
        }
        _inFlight.insert(&client);
    }
    // The socket time-outs bound each wait; the deadline bounds the whole exchange
    // against a server that trickles its reply.
    auto inTime = [&](uint64_t, uint64_t) {
        // Returning false makes httplib abandon the transfer.
        return !_closing && std::chrono::steady_clock::now() < deadline;
    };
    httplib::Request req;
    req.method = job.post ? "POST" : "GET";
    req.path = path;
    req.progress = inTime;
    if (job.post) {
        req.set_header("Content-Type", "application/x-www-form-urlencoded");
        req.body = job.body;
    }
    httplib::Result result = client.send(req);
    {
        // The client is a local, so it must leave the set before it goes out of scope, or the
        // destructor could call stop on a dead object.
        std::lock_guard lock(_flightMutex);
        _inFlight.erase(&client);
    }
    // The 5 ms of slack let a wait that ends just short of the deadline count as a time-out: with
    // 30 s, from 29.995 s on.
    const bool late = std::chrono::steady_clock::now() >= deadline - std::chrono::milliseconds(5);
    // A reply that arrived counts even if it is late or the client is closing. Closing is tested
    // before lateness, so an aborted send reports "cancelled".
    if (result) {
        request.Finish(result->status, std::move(result->body), {});
    } else if (_closing) {
        request.Finish(0, {}, "cancelled");
    } else if (late || result.error() == httplib::Error::ConnectionTimeout) {
        request.Finish(0, {}, fmt::format("timed out after {:g} s", job.timeout));
    } else {
        request.Finish(0, {}, httplib::to_string(result.error()));
    }
    if (!request.IsSuccess())
        Log::Debug("Http", "{} {}: {} {}", request.Method(), request.Url(), request.Status(),
                   request.Error());
}

}  // namespace dusk
