#pragma once
// The backend's PostgreSQL store, for several backend instances serving one
// database. A small pool of connections, one per request at a time; each
// Record* call is one statement (the player's upsert and the row's insert in a
// single data-modifying WITH), which PostgreSQL runs as one transaction and
// commits before the call returns. Values are always bound parameters.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/RecordStore.h"

typedef struct pg_conn PGconn;

namespace dusk::backend {

class PostgresStore : public RecordStore {
public:
    /// Connects to `url` (a libpq connection URI), migrates the schema and prepares the
    /// statements. Null with `error` set on failure. At most `connections` are opened.
    static std::unique_ptr<PostgresStore> Open(const std::string& url, std::string* error = nullptr,
                                               int connections = 16);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    bool RecordSettingsRequest(const SettingsRequest& request, std::int64_t receivedMs,
                               std::string* error = nullptr) override;
    bool RecordStats(const StatsReport& report, std::int64_t receivedMs,
                     std::string* error = nullptr) override;
    bool RecordFeedback(const FeedbackMessage& message, std::int64_t receivedMs,
                        std::string* error = nullptr) override;
    std::optional<StoreSummary> Summary() override;
    std::vector<StoredRow<SettingsRequest>> ReadSettingsRequests() override;
    std::vector<StoredRow<StatsReport>> ReadStats() override;
    std::vector<StoredRow<FeedbackMessage>> ReadFeedback() override;
    std::optional<PlayerRow> ReadPlayer(const std::string& app, const std::string& userId) override;
    int SchemaVersion() override;

private:
    class Lease;
    PostgresStore(std::string url, int connections);
    PGconn* Connect(std::string* error);
    PGconn* Acquire(std::string* error);
    void Release(PGconn* connection);
    bool Execute(const char* statement, const std::vector<std::optional<std::string>>& values,
                 std::string* error);

    std::string _url;
    int _capacity;
    int _open = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<PGconn*> _idle;
};

}  // namespace dusk::backend
