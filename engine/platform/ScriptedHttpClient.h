#pragma once
// A web client for tests and offline runs: it answers from a table instead of
// the network and remembers every request it was given. An answer is found by
// the longest URL prefix in the table; a request nobody answers fails like an
// unreachable host. Answers complete at once, or are held until Release so a
// test can look at the frames in between.
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace dusk {

class ScriptedHttpClient : public HttpClient {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string error;  ///< a transport error instead of a reply ("timed out")
        bool held = false;  ///< completes only on Release()
    };
    /// One request as it arrived.
    struct Record {
        std::string method;
        std::string url;
        std::string body;  ///< the encoded form of a POST
        double timeout = 0.0;
    };

    /// Answers every URL that starts with `urlPrefix` (the longest prefix wins).
    void On(std::string urlPrefix, Answer answer);
    /// Completes every held request.
    void Release();

    std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds) override;
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const FormFields& fields,
                                          double timeoutSeconds) override;

    const std::vector<Record>& Requests() const { return _requests; }

private:
    std::shared_ptr<HttpRequest> Respond(const std::string& method, const std::string& url);

    std::vector<std::pair<std::string, Answer>> _answers;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, Answer>> _held;
    std::vector<Record> _requests;
};

}  // namespace dusk
