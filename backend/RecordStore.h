#pragma once
// Where the backend keeps what the game sends: the SQLite file (StatsStore, the
// default, needing nothing) or a PostgreSQL server (PostgresStore, for several
// backend instances behind one balancer). Both keep the same tables and schema
// versions. Every Record* call is one transaction and returns true only once it
// is committed, so a reply is never sent for a row that is not stored.
// Implementations are thread-safe.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"

namespace dusk::backend {

/// A stored row with its id and arrival time (Unix epoch milliseconds).
template <class T>
struct StoredRow {
    std::int64_t id = 0;
    std::int64_t receivedMs = 0;
    T record;
};

/// A row of the players table.
struct PlayerRow {
    std::string app;
    std::string userId;
    std::int64_t firstSeenMs = 0;
    std::int64_t lastSeenMs = 0;
    std::string lastVersion;
    std::optional<std::string> installSource;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    /// Records a configuration request and the player who asked.
    virtual bool RecordSettingsRequest(const SettingsRequest& request, std::int64_t receivedMs,
                                       std::string* error = nullptr) = 0;
    /// Stores one statistics row and touches the player.
    virtual bool RecordStats(const StatsReport& report, std::int64_t receivedMs,
                             std::string* error = nullptr) = 0;
    /// Stores one feedback message and touches the player.
    virtual bool RecordFeedback(const FeedbackMessage& message, std::int64_t receivedMs,
                                std::string* error = nullptr) = 0;

    /// Counts over the whole store, all from one snapshot; nothing on a database error.
    virtual std::optional<StoreSummary> Summary() = 0;

    /// Every row in insertion order (for tests and tools; not for large stores).
    virtual std::vector<StoredRow<SettingsRequest>> ReadSettingsRequests() = 0;
    virtual std::vector<StoredRow<StatsReport>> ReadStats() = 0;
    virtual std::vector<StoredRow<FeedbackMessage>> ReadFeedback() = 0;
    virtual std::optional<PlayerRow> ReadPlayer(const std::string& app,
                                                const std::string& userId) = 0;
    /// The schema version of the open database.
    virtual int SchemaVersion() = 0;

    /// True for a "postgres://" or "postgresql://" URL.
    static bool IsPostgresUrl(const std::string& location);
    /// A PostgreSQL server for such a URL, else the SQLite file at `location`; null with
    /// `error` set when it cannot be opened or migrated.
    static std::unique_ptr<RecordStore> Open(const std::string& location,
                                             std::string* error = nullptr);
    /// `location` fit for a log line: a URL's password replaced by "***".
    static std::string Redacted(const std::string& location);
};

}  // namespace dusk::backend
