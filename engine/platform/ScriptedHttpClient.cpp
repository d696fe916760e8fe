/*
 * Answers requests from a table of URL prefixes. Get and PostForm record the call and then share
 * Respond, which either finishes the request before returning it or parks it with a copy of its
 * answer until Release.
 */
#include "engine/platform/ScriptedHttpClient.h"

namespace dusk {

void ScriptedHttpClient::On(std::string urlPrefix, Answer answer) {
    for (auto& [prefix, a] : _answers) {
        // Replacing an equal prefix keeps the table free of duplicates, so two matches for a URL
        // cannot tie in length.
        if (prefix == urlPrefix) {
            a = std::move(answer);
            return;
        }
    }
    _answers.emplace_back(std::move(urlPrefix), std::move(answer));
}

void ScriptedHttpClient::Release() {
    // Taken out before anything completes, so a request held as a result of a Finish waits for the
    // next Release and does not disturb this loop.
    auto held = std::move(_held);
    _held.clear();
    for (auto& [request, answer] : held) request->Finish(answer.status, answer.body, answer.error);
}

std::shared_ptr<HttpRequest> ScriptedHttpClient::Respond(const std::string& method,
                                                         const std::string& url) {
    auto request = std::make_shared<HttpRequest>(method, url);
    const Answer* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, answer] : _answers) {
        if (url.starts_with(prefix) && (!best || prefix.size() > bestLength)) {
            best = &answer;
            bestLength = prefix.size();
        }
    }
    if (!best)
        request->Finish(0, {}, "no scripted answer for this URL");
    else if (best->held)
        _held.emplace_back(request, *best);
    else
        request->Finish(best->status, best->body, best->error);
    return request;
}

std::shared_ptr<HttpRequest> ScriptedHttpClient::Get(const std::string& url,
                                                     double timeoutSeconds) {
    _requests.push_back({"GET", url, {}, timeoutSeconds});
    return Respond("GET", url);
}

std::shared_ptr<HttpRequest> ScriptedHttpClient::PostForm(const std::string& url,
                                                          const FormFields& fields,
                                                          double timeoutSeconds) {
    _requests.push_back({"POST", url, EncodeForm(fields), timeoutSeconds});
    return Respond("POST", url);
}

}  // namespace dusk
