#pragma once
// The backend's SQLite store: players, configuration requests, statistics and
// feedback. One connection, serialised by a mutex, so any number of HTTP worker
// threads may call it. Each Record* call is one transaction: once it returns
// true the row is committed (WAL, synchronous=NORMAL: it survives the process
// ending in any way; only a power cut may lose the last commits).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "backend/SqliteStatement.h"

struct sqlite3;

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

class StatsStore {
public:
    /// Opens (or creates) the database at `path` (":memory:" for a private in-memory one),
    /// switches it to WAL and migrates the schema. Null with `error` set on failure.
    static std::unique_ptr<StatsStore> Open(const std::string& path, std::string* error = nullptr);
    ~StatsStore();
    StatsStore(const StatsStore&) = delete;
    StatsStore& operator=(const StatsStore&) = delete;

    /// Records a configuration request and the player who asked.
    bool RecordSettingsRequest(const SettingsRequest& request, std::int64_t receivedMs,
                               std::string* error = nullptr);
    /// Stores one statistics row and touches the player.
    bool RecordStats(const StatsReport& report, std::int64_t receivedMs,
                     std::string* error = nullptr);
    /// Stores one feedback message and touches the player.
    bool RecordFeedback(const FeedbackMessage& message, std::int64_t receivedMs,
                        std::string* error = nullptr);

    /// Counts over the whole store; nothing on a database error.
    std::optional<StoreSummary> Summary();

    /// Every row in insertion order (for tests and tools; not for large stores).
    std::vector<StoredRow<SettingsRequest>> ReadSettingsRequests();
    std::vector<StoredRow<StatsReport>> ReadStats();
    std::vector<StoredRow<FeedbackMessage>> ReadFeedback();
    std::optional<PlayerRow> ReadPlayer(const std::string& app, const std::string& userId);

    /// The schema version of the open database (`user_version`).
    int SchemaVersion();
    /// The journal mode in force ("wal" for a file, "memory" for ":memory:").
    std::string JournalMode();

private:
    explicit StatsStore(sqlite3* db);
    bool Prepare(std::string* error);
    bool TouchPlayer(const ClientIdentity& client, const std::optional<std::string>& source,
                     std::int64_t receivedMs);
    template <class Insert>
    bool InTransaction(Insert&& insert, std::string* error);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    SqliteStatement _begin, _commit, _rollback;
    SqliteStatement _upsertPlayer, _insertSettings, _insertStats, _insertFeedback;
};

}  // namespace dusk::backend
