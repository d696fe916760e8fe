/*
 * The recording endpoints share one path: RequestValidator turns the raw request into a checked
 * value, the RecordStore keeps it with the clock's time, and an HttpReply is built last. A refusal
 * or store failure returns early, so success is reported only once the store has accepted the row.
 * Summary only reads, and checks the caller's address instead. The configuration pointer can be
 * replaced while requests run, so it is read and swapped under _configMutex.
 */
#include "backend/BackendService.h"

#include <nlohmann/json.hpp>

#include <chrono>

#include "backend/RequestValidator.h"

namespace dusk::backend {
namespace {

std::int64_t SystemMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

HttpReply Stored(std::string note) {
    HttpReply reply;
    reply.body = R"({"ok":true})";
    reply.note = std::move(note);
    return reply;
}

// The database's own message goes to the log only: the client learns nothing of it.
HttpReply StoreFailure(const std::string& error) {
    HttpReply reply = BackendService::Error(500, "the request could not be stored");
    reply.note = "store error: " + error;
    return reply;
}

template <class T>
HttpReply Refused(const Checked<T>& checked) {
    return BackendService::Error(checked.error.status, checked.error.message);
}

}  // namespace

// An empty clock, the default argument, is replaced by the system clock here, because calling an
// empty std::function would throw at the first recorded request.
BackendService::BackendService(RecordStore& store, std::shared_ptr<const ConfigDocument> config,
                               Clock clock)
    : _store(store),
      _clock(clock ? std::move(clock) : Clock(SystemMilliseconds)),
      _config(std::move(config)) {}

HttpReply BackendService::Error(int status, std::string message) {
    HttpReply reply;
    reply.status = status;
    // The message is copied into the JSON and moved only afterwards, so this line must stay ahead
    // of the note. dump() escapes quotes and control characters.
    reply.body = nlohmann::json{{"error", message}}.dump();
    reply.note = std::move(message);
    return reply;
}

HttpReply BackendService::Settings(std::string_view query) {
    auto checked = RequestValidator::ValidateSettings(query);
    if (!checked.Ok()) return Refused(checked);
    // The local shared pointer keeps this document alive if ReplaceConfig runs meanwhile. Testing
    // it before the store call means that a 503 leaves no record.
    auto config = Config();
    if (!config) return Error(503, "no configuration document loaded");
    std::string error;
    if (!_store.RecordSettingsRequest(*checked.value, _clock(), &error)) return StoreFailure(error);
    HttpReply reply;
    // With document set, BodyText() returns its text and body stays unused.
    reply.document = std::move(config);
    if (checked.value->source) reply.note = "with source";
    return reply;
}

HttpReply BackendService::Stats(std::string_view query) {
    auto checked = RequestValidator::ValidateStats(query);
    if (!checked.Ok()) return Refused(checked);
    std::string error;
    if (!_store.RecordStats(*checked.value, _clock(), &error)) return StoreFailure(error);
    return Stored("type=" + checked.value->type);
}

HttpReply BackendService::Operations(std::string_view query, std::string_view contentType,
                                     std::string_view body) {
    auto checked = RequestValidator::ValidateFeedback(query, contentType, body);
    if (!checked.Ok()) return Refused(checked);
    std::string error;
    if (!_store.RecordFeedback(*checked.value, _clock(), &error)) return StoreFailure(error);
    // The message itself stays out of the log: only its size is noted.
    return Stored("feedback of " + std::to_string(checked.value->text.size()) + " bytes");
}

HttpReply BackendService::Summary(std::string_view remoteAddress) {
    // Checked before the store is asked, so a refused client costs no query.
    if (!RequestValidator::IsLoopback(remoteAddress))
        return Error(403, "the summary is answered to loopback clients only");
    auto summary = _store.Summary();
    if (!summary) return StoreFailure("summary query failed");
    // Made an object explicitly: a default json value would be written as null, not {}, if there
    // were no types.
    nlohmann::json sessions = nlohmann::json::object();
    for (const auto& [type, count] : summary->sessionsByType) sessions[type] = count;
    nlohmann::json document = {{"players", summary->players},
                               {"settings_requests", summary->settingsRequests},
                               {"stats_rows", summary->statsRows},
                               {"sessions", sessions},
                               {"feedback_messages", summary->feedbackMessages}};
    HttpReply reply;
    reply.body = document.dump();
    return reply;
}

void BackendService::ReplaceConfig(std::shared_ptr<const ConfigDocument> config) {
    std::lock_guard lock(_configMutex);
    _config = std::move(config);
}

// The copy is made under the lock; afterwards the caller's own reference keeps the document valid
// without it.
std::shared_ptr<const ConfigDocument> BackendService::Config() const {
    std::lock_guard lock(_configMutex);
    return _config;
}

}  // namespace dusk::backend
