#pragma once
// Where the backend keeps what the game sends: the SQLite file (StatsStore, the
// default, needing nothing) or a PostgreSQL server (PostgresStore, for several
// backend instances behind one balancer). Both keep the same tables and schema
// versions. Every Record* call is one transaction and returns true only once it
// is committed, so a reply is never sent for a row that is not stored.
// Implementations are thread-safe. What a request stores and how a row reads back
// is written once here; an implementation runs the statements.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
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

/// One row of a query's answer, read by column (from 0) as the column's kind.
class StoreRow {
public:
    virtual ~StoreRow() = default;
    virtual std::int64_t Int(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    virtual std::optional<std::string> OptionalText(int column) const = 0;
    virtual std::optional<double> OptionalDouble(int column) const = 0;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    /// Records a configuration request and the player who asked.
    bool RecordSettingsRequest(const SettingsRequest& request, std::int64_t receivedMs,
                               std::string* error = nullptr);
    /// Stores one statistics row and touches the player.
    bool RecordStats(const StatsReport& report, std::int64_t receivedMs,
                     std::string* error = nullptr);
    /// Stores one feedback message and touches the player.
    bool RecordFeedback(const FeedbackMessage& message, std::int64_t receivedMs,
                        std::string* error = nullptr);

    /// Counts over the whole store, all from one snapshot; nothing on a database error.
    virtual std::optional<StoreSummary> Summary() = 0;

    /// Every row in insertion order (for tests and tools; not for large stores).
    std::vector<StoredRow<SettingsRequest>> ReadSettingsRequests();
    std::vector<StoredRow<StatsReport>> ReadStats();
    std::vector<StoredRow<FeedbackMessage>> ReadFeedback();
    std::optional<PlayerRow> ReadPlayer(const std::string& app, const std::string& userId);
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

protected:
    /// The tables a Record* call adds a row to.
    enum class Table { SettingsRequests, Stats, Feedback };
    /// A value bound to one of a statement's parameters.
    using Value =
        std::variant<std::int64_t, std::string, std::optional<std::string>, std::optional<double>>;
    /// One row a Record* call adds. Every table's columns start with received_ms, app,
    /// user_id and version; `rest` holds the table's columns after those, in order.
    struct NewRow {
        Table table;
        const ClientIdentity& client;
        std::int64_t receivedMs;
        std::vector<Value> rest;
        /// What the player's row learns of the install source (a configuration request's).
        std::optional<std::string> installSource;
    };

    /// Upserts the row's player and inserts the row, as one transaction; true only once
    /// it is committed, else false with `error` set.
    virtual bool Insert(const NewRow& row, std::string* error) = 0;
    /// Runs a query whose parameters ($1, $2, ...) are `params` and hands each row of
    /// its answer to `each`, in order; no rows on a database error.
    virtual void Select(const char* sql, const std::vector<std::string>& params,
                        const std::function<void(const StoreRow&)>& each) = 0;
};

}  // namespace dusk::backend
