/*
 * Stores records through one SQLite connection and groups writes from concurrent threads into
 * shared transactions. Open sets up the connection, migrates the schema and prepares the
 * statements that are reused for the store's lifetime. Insert hands a closure to InTransaction,
 * where one waiting thread becomes the committer and runs the closures of the whole queue in
 * CommitBatch, while the others sleep until their own write is marked done. _queueMutex guards the
 * queue and is released during a commit, so new writers can line up; _mutex guards the connection
 * and is also taken by the reading methods.
 */
#include "backend/StatsStore.h"

#include <sqlite3.h>

#include "backend/RequestValidator.h"
#include "backend/StoreSchema.h"

namespace dusk::backend {
namespace {

// How long a write waits for a lock held by another connection (an operator's
// sqlite3 shell, a second process) before it fails.
constexpr int kBusyTimeoutMs = 5000;

// A returning player keeps first_seen_ms, which the update leaves out. max() stops a late-arriving
// older request from moving last_seen_ms back: after 1000, a request stamped 900 leaves 1000.
// coalesce() keeps the known install source when the new request has none.
const char* kUpsertPlayer = R"sql(
INSERT INTO players (app, user_id, first_seen_ms, last_seen_ms, last_version, install_source)
VALUES (?1, ?2, ?3, ?3, ?4, ?5)
ON CONFLICT (app, user_id) DO UPDATE SET
    last_seen_ms = max(players.last_seen_ms, excluded.last_seen_ms),
    last_version = excluded.last_version,
    install_source = coalesce(excluded.install_source, players.install_source))sql";

const char* kInsertSettings = R"sql(
INSERT INTO settings_requests (received_ms, app, user_id, version, source)
VALUES (?1, ?2, ?3, ?4, ?5))sql";

const char* kInsertStats = R"sql(
INSERT INTO stats (received_ms, app, user_id, version, type, duration, level, workers, currency, revenue)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10))sql";

const char* kInsertFeedback = R"sql(
INSERT INTO feedback (received_ms, app, user_id, version, message)
VALUES (?1, ?2, ?3, ?4, ?5))sql";

}  // namespace

std::unique_ptr<StatsStore> StatsStore::Open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // SQLite usually hands out a connection even when opening fails, and it must be closed;
        // the message is copied first because it belongs to that connection.
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the connection, so each early return below also closes it.
    std::unique_ptr<StatsStore> store(new StatsStore(db));
    // Set before the WAL switch and the migration, since both may have to wait for another
    // connection's lock.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    {
        SqliteStatement wal(db, "PRAGMA journal_mode = WAL");
        if (!wal.Valid() || !wal.Next()) {
            if (error) *error = "cannot switch to WAL: " + wal.LastError();
            return nullptr;
        }
    }
    // Migration comes before Prepare: the inserts name tables that must exist when they are
    // compiled.
    if (!SqliteExec(db, "PRAGMA synchronous = NORMAL", error) || !StoreSchema::Migrate(db, error) ||
        !store->Prepare(error))
        return nullptr;
    return store;
}

StatsStore::StatsStore(sqlite3* db) : _db(db) {}

StatsStore::~StatsStore() {
    // Statements first: sqlite3_close refuses a connection with live statements.
    _begin = {};
    _commit = {};
    _rollback = {};
    _savepoint = {};
    _release = {};
    _rollbackTo = {};
    _upsertPlayer = {};
    _insertSettings = {};
    _insertStats = {};
    _insertFeedback = {};
    // The members' own destructors run after this body, which would be too late for the close; by
    // then they hold null and do nothing.
    sqlite3_close(_db);
}

// Compiles each fixed statement into its member and stops at the first failure. IMMEDIATE takes
// the write lock at BEGIN, so a wait for another connection happens before any row of the batch is
// written.
bool StatsStore::Prepare(std::string* error) {
    struct {
        SqliteStatement* statement;
        const char* sql;
    } all[] = {{&_begin, "BEGIN IMMEDIATE"},    {&_commit, "COMMIT"},
               {&_rollback, "ROLLBACK"},        {&_savepoint, "SAVEPOINT write"},
               {&_release, "RELEASE write"},    {&_rollbackTo, "ROLLBACK TO write"},
               {&_upsertPlayer, kUpsertPlayer}, {&_insertSettings, kInsertSettings},
               {&_insertStats, kInsertStats},   {&_insertFeedback, kInsertFeedback}};
    for (auto& s : all) {
        *s.statement = SqliteStatement(_db, s.sql);
        if (!s.statement->Valid()) {
            if (error) *error = std::string("cannot prepare a statement: ") + sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

// One caller's write, living on that caller's stack in InTransaction. The queue holds plain
// pointers to it, which stay valid because the caller does not return before done is set.
struct StatsStore::PendingWrite {
    std::function<bool()> insert;
    bool done = false;
    bool ok = false;
    std::string error;
};

// Returns once the write has been committed or refused. For example, while A commits, B and C
// queue up; when A finishes, whichever of them gets the lock first commits both in one
// transaction, and the other finds its write done. The closure may therefore run on another
// caller's thread.
bool StatsStore::InTransaction(std::function<bool()> insert, std::string* error) {
    PendingWrite write{std::move(insert)};
    std::unique_lock lock(_queueMutex);
    _queue.push_back(&write);
    while (!write.done) {
        if (_committing) {
            _committed.wait(lock);
            continue;
        }
        // This writer commits everything queued so far, its own write included.
        _committing = true;
        std::vector<PendingWrite*> batch;
        batch.swap(_queue);
        // Released during the commit so that more writers can queue for the next batch.
        lock.unlock();
        CommitBatch(batch);
        lock.lock();
        _committing = false;
        // Wakes all waiters: those in this batch return, and one of the rest becomes the next
        // committer.
        _committed.notify_all();
    }
    if (!write.ok && error) *error = write.error;
    return write.ok;
}

void StatsStore::CommitBatch(const std::vector<PendingWrite*>& batch) {
    std::lock_guard lock(_mutex);
    // A failed BEGIN or COMMIT fails the whole batch, including writes whose insert had succeeded.
    // An error already noted for a write is kept, as it is the more specific one.
    auto finish = [&batch](bool committed, const std::string& why) {
        for (PendingWrite* w : batch) {
            if (!committed) {
                w->ok = false;
                if (w->error.empty()) w->error = why;
            }
            w->done = true;
        }
    };
    if (!_begin.Run()) return finish(false, sqlite3_errmsg(_db));
    const bool alone = batch.size() == 1;
    for (PendingWrite* w : batch) {
        if (alone) {
            w->ok = w->insert();
        } else if (_savepoint.Run()) {
            w->ok = w->insert();
            // The savepoint confines a failure to its own write: if the second of three fails, its
            // player update is undone too, and the first and third still commit. The message is
            // copied before the rollback can replace it.
            if (!w->ok) {
                w->error = sqlite3_errmsg(_db);
                _rollbackTo.Run();
            }
            // Needed after a rollback as well, because ROLLBACK TO undoes the changes but leaves
            // the savepoint open.
            _release.Run();
        }
        if (!w->ok && w->error.empty()) w->error = sqlite3_errmsg(_db);
    }
    if (_commit.Run()) return finish(true, {});
    // Copied before ROLLBACK, whose own result would replace the message.
    std::string why = sqlite3_errmsg(_db);
    _rollback.Run();
    finish(false, why);
}

bool StatsStore::Insert(const NewRow& row, std::string* error) {
    SqliteStatement& insert = row.table == Table::SettingsRequests ? _insertSettings
                              : row.table == Table::Stats          ? _insertStats
                                                                   : _insertFeedback;
    // Capturing by reference works although another thread may run the closure, since this call
    // blocks until it has run.
    return InTransaction(
        [&] {
            if (!_upsertPlayer.Bind(1, row.client.app)
                     .Bind(2, row.client.userId)
                     .Bind(3, row.receivedMs)
                     .Bind(4, row.client.version)
                     .Bind(5, row.installSource)
                     .Run())
                return false;
            insert.Bind(1, row.receivedMs)
                .Bind(2, row.client.app)
                .Bind(3, row.client.userId)
                .Bind(4, row.client.version);
            int index = 5;
            // The remaining values go to ?5 onwards in order, so row.rest must follow the column
            // order of the chosen INSERT: one value for settings or feedback, six for stats.
            for (const Value& value : row.rest)
                std::visit([&](const auto& v) { insert.Bind(index++, v); }, value);
            return insert.Run();
        },
        error);
}

std::optional<StoreSummary> StatsStore::Summary() {
    std::lock_guard lock(_mutex);
    StoreSummary summary;
    // GROUP BY returns no row for a type without entries, so the known types start at 0.
    for (std::string_view type : RequestValidator::kStatsTypes)
        summary.sessionsByType[std::string(type)] = 0;
    // One read transaction, so the counts agree with each other.
    if (!SqliteExec(_db, "BEGIN")) return std::nullopt;
    bool ok = false;
    {
        SqliteStatement counts(_db, R"sql(
SELECT (SELECT count(*) FROM players), (SELECT count(*) FROM settings_requests),
       (SELECT count(*) FROM stats), (SELECT count(*) FROM feedback))sql");
        SqliteStatement byType(_db, "SELECT type, count(*) FROM stats GROUP BY type");
        if (counts.Next() && byType.Valid()) {
            summary.players = counts.ColumnInt(0);
            summary.settingsRequests = counts.ColumnInt(1);
            summary.statsRows = counts.ColumnInt(2);
            summary.feedbackMessages = counts.ColumnInt(3);
            while (byType.Next())
                summary.sessionsByType[byType.ColumnText(0)] = byType.ColumnInt(1);
            ok = !byType.Failed();
        }
    }
    // Ends the transaction on failure too; left open, it would make the next BEGIN fail. Both
    // queries are finalised by now, as their scope has closed.
    SqliteExec(_db, "COMMIT");
    if (!ok) return std::nullopt;
    return summary;
}

// Calls each with _mutex held, so the callback must not call back into this store: the mutex is
// not recursive and the thread would block on itself.
void StatsStore::Select(const char* sql, const std::vector<std::string>& params,
                        const std::function<void(const StoreRow&)>& each) {
    struct Row final : StoreRow {
        const SqliteStatement& q;
        explicit Row(const SqliteStatement& statement) : q(statement) {}
        std::int64_t Int(int column) const override { return q.ColumnInt(column); }
        std::string Text(int column) const override { return q.ColumnText(column); }
        std::optional<std::string> OptionalText(int column) const override {
            return q.ColumnOptionalText(column);
        }
        std::optional<double> OptionalDouble(int column) const override {
            return q.ColumnOptionalDouble(column);
        }
    };
    std::lock_guard lock(_mutex);
    SqliteStatement q(_db, sql);
    for (size_t i = 0; i < params.size(); ++i) q.Bind(static_cast<int>(i) + 1, params[i]);
    // One Row serves the whole loop, since it reads whatever row q is on. The callback must copy
    // what it needs and not keep the reference.
    const Row row(q);
    while (q.Next()) each(row);
}

int StatsStore::SchemaVersion() {
    std::lock_guard lock(_mutex);
    return StoreSchema::UserVersion(_db);
}

std::string StatsStore::JournalMode() {
    std::lock_guard lock(_mutex);
    SqliteStatement q(_db, "PRAGMA journal_mode");
    return q.Next() ? q.ColumnText(0) : std::string();
}

}  // namespace dusk::backend
