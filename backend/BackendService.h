#pragma once
// What the backend answers, apart from HTTP itself: each endpoint validates
// its request, stores it and builds the reply. BackendServer maps HTTP onto
// these calls; tests may call them directly. Thread-safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "backend/ConfigDocument.h"
#include "backend/RecordStore.h"

namespace dusk::backend {

/// A reply to send: status, content type and body, plus a note for the log line only.
struct HttpReply {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::string note;
    /// When set, the body is this document's text (sent without copying it).
    std::shared_ptr<const ConfigDocument> document;

    std::string_view BodyText() const {
        return document ? std::string_view(document->Text()) : body;
    }
};

class BackendService {
public:
    /// Milliseconds since the Unix epoch; replaceable for tests.
    using Clock = std::function<std::int64_t()>;

    /// `store` must outlive the service; `config` is the document settings.php serves.
    BackendService(RecordStore& store, std::shared_ptr<const ConfigDocument> config,
                   Clock clock = {});

    /// GET settings.php: the configuration document; records who asked.
    HttpReply Settings(std::string_view query);
    /// GET stats.php: stores one statistics row.
    HttpReply Stats(std::string_view query);
    /// POST operations.php: stores one feedback message.
    HttpReply Operations(std::string_view query, std::string_view contentType,
                         std::string_view body);
    /// GET /summary: counts over the store; 403 unless `remoteAddress` is a loopback address.
    HttpReply Summary(std::string_view remoteAddress);

    /// Serves `config` from now on (SIGHUP reload); requests in flight keep the old one.
    void ReplaceConfig(std::shared_ptr<const ConfigDocument> config);
    std::shared_ptr<const ConfigDocument> Config() const;

    /// {"error": message} with `status`.
    static HttpReply Error(int status, std::string message);

private:
    RecordStore& _store;
    Clock _clock;
    mutable std::mutex _configMutex;
    std::shared_ptr<const ConfigDocument> _config;
};

}  // namespace dusk::backend
