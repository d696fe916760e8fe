#pragma once
// The backend's SQLite store (the default RecordStore): players, configuration requests, statistics
// and feedback. One connection, serialised by a mutex, so any number of HTTP worker threads may
// call it. Each Record* call is one transaction: once it returns true the row is committed (WAL,
// synchronous=NORMAL: it survives the process ending in any way; only a power cut may lose the last
// commits).
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/BackendRecords.h"
#include "backend/RecordStore.h"
#include "backend/SqliteStatement.h"

struct sqlite3;

namespace dusk::backend {

class StatsStore : public RecordStore {
public:
    /// Opens (or creates) the database at `path` (":memory:" for a private in-memory one),
    /// switches it to WAL and migrates the schema. Null with `error` set on failure.
    static std::unique_ptr<StatsStore> Open(const std::string& path, std::string* error = nullptr);
    ~StatsStore() override;
    StatsStore(const StatsStore&) = delete;
    StatsStore& operator=(const StatsStore&) = delete;

    /// Counts over the whole store; nothing on a database error.
    std::optional<StoreSummary> Summary() override;
    /// The schema version of the open database (`user_version`).
    int SchemaVersion() override;
    /// The journal mode in force ("wal" for a file, "memory" for ":memory:").
    std::string JournalMode();

protected:
    bool Insert(const NewRow& row, std::string* error) override;
    void Select(const char* sql, const std::vector<std::string>& params,
                const std::function<void(const StoreRow&)>& each) override;

private:
    explicit StatsStore(sqlite3* db);
    bool Prepare(std::string* error);
    struct PendingWrite;
    bool InTransaction(std::function<bool()> insert, std::string* error);
    void CommitBatch(const std::vector<PendingWrite*>& batch);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    SqliteStatement _begin, _commit, _rollback, _savepoint, _release, _rollbackTo;
    // Writers waiting for the next commit, and whether one of them is committing.
    std::mutex _queueMutex;
    std::condition_variable _committed;
    std::vector<PendingWrite*> _queue;
    bool _committing = false;
    SqliteStatement _upsertPlayer, _insertSettings, _insertStats, _insertFeedback;
};

}  // namespace dusk::backend
