#pragma once
// Asynchronous web requests. A request never blocks a frame: the client answers
// with an HttpRequest at once and completes it later; routines `co_await` it.
// Implementations: HttplibClient (the network, on a few worker threads) and
// ScriptedHttpClient (answers from a table, for tests).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/HttpRequest.h"

namespace dusk {

/// Fields of a form, in order: (name, value), not yet escaped.
using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// GET `url` (http://host[:port]/path?query, already escaped). The request fails
    /// with a transport error after `timeoutSeconds` without an answer.
    virtual std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds) = 0;
    /// POST `fields` to `url` as application/x-www-form-urlencoded.
    virtual std::shared_ptr<HttpRequest> PostForm(const std::string& url, const FormFields& fields,
                                                  double timeoutSeconds) = 0;

    /// Percent-encodes everything but the unreserved characters A–Z a–z 0–9 - _ . ~,
    /// so the text can stand as a query value ("a b&c" → "a%20b%26c").
    static std::string EscapeURL(std::string_view text);
    /// "name=value&..." with names and values escaped as a form body ('+' for space).
    static std::string EncodeForm(const FormFields& fields);
};

}  // namespace dusk
