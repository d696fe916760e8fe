#pragma once
// The network client, over cpp-httplib. Each request runs on one of a few
// worker threads (a bounded pool: a burst of requests queues, it does not make
// threads) and completes its HttpRequest there; the main thread only polls.
// Redirects are followed. Destroying the client aborts requests in flight and
// fails queued ones with the error "cancelled".
#include <atomic>
#include <memory>
#include <mutex>
#include <set>

#include "engine/platform/HttpClient.h"
#include "engine/platform/WorkerPool.h"

namespace dusk {

class HttplibClient : public HttpClient {
public:
    /// Time-out used when a caller passes none (≤ 0), in seconds.
    static constexpr double kDefaultTimeout = 30.0;

    explicit HttplibClient(int workerThreads = 4);
    ~HttplibClient() override;

    std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds) override;
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const FormFields& fields,
                                          double timeoutSeconds) override;

    /// Splits "http://host:port/path?query" into ("http://host:port", "/path?query");
    /// false for anything but an http or https URL with a host.
    static bool SplitUrl(const std::string& url, std::string& origin, std::string& path);

private:
    struct Job;
    std::shared_ptr<HttpRequest> Start(std::shared_ptr<Job> job);
    void Perform(Job& job);

    std::atomic<bool> _closing{false};
    std::mutex _flightMutex;
    std::set<void*> _inFlight;  // httplib::Client of running requests, to abort them
    std::unique_ptr<WorkerPool> _pool;
};

}  // namespace dusk
