#pragma once
// The backend's log: one line per request, plus start-up and error messages,
// to standard error (or a sink, for tests). Thread-safe. Lines carry the
// method, path, status, size and time, never a query string, a feedback text
// or anything else the client sent beyond a cleaned-up path.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace dusk::backend {

/// What is logged about one request.
struct RequestLine {
    std::string remoteAddress;
    std::string method;
    std::string path;
    int status = 0;
    std::size_t bytes = 0;
    /// Handling time in milliseconds; negative when unknown.
    double milliseconds = -1;
    /// A short remark of the handler (the refusal reason, the stats type); may be empty.
    std::string note;
};

class RequestLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    /// Lines go to `sink`, or to standard error when it is empty.
    explicit RequestLog(Sink sink = {});

    void Request(const RequestLine& line);
    void Info(std::string_view message);
    void Warning(std::string_view message);
    void Error(std::string_view message);

    /// `text` with every byte outside printable ASCII replaced by '?', cut to `maxLength`
    /// (an ellipsis marks the cut): safe to put in one log line.
    static std::string Sanitize(std::string_view text, std::size_t maxLength = 120);

private:
    void Write(const std::string& line);

    std::mutex _mutex;
    Sink _sink;
};

}  // namespace dusk::backend
