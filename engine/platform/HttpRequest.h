#pragma once
// One web request in flight: an AsyncOperation a routine awaits with
// `co_await request;`. Its results are set by the client before it is done and
// are read only after IsDone() (on the main thread; never changed afterwards).
#include <string>

#include "engine/core/AsyncOperation.h"

namespace dusk {

class HttpRequest : public AsyncOperation {
public:
    HttpRequest(std::string method, std::string url)
        : _method(std::move(method)), _url(std::move(url)) {}

    const std::string& Method() const { return _method; }
    const std::string& Url() const { return _url; }

    /// HTTP status of the reply; 0 when no reply arrived (see Error).
    int Status() const { return _status; }
    /// The reply body (also for error statuses); empty without a reply.
    const std::string& Body() const { return _body; }
    /// What went wrong in transport (connection refused, timed out, bad URL); empty when
    /// a reply arrived. An error status alone leaves it empty.
    const std::string& Error() const { return _error; }
    /// Done, a reply arrived and its status is 2xx.
    bool IsSuccess() const { return IsDone() && _error.empty() && _status >= 200 && _status < 300; }

    /// Sets the results and completes; called once by the client (any thread).
    void Finish(int status, std::string body, std::string error) {
        _status = status;
        _body = std::move(body);
        _error = std::move(error);
        Complete();
    }

private:
    std::string _method;
    std::string _url;
    int _status = 0;
    std::string _body;
    std::string _error;
};

}  // namespace dusk
