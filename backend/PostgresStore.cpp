/*
 * Records are kept in PostgreSQL through a bounded pool of connections. Open migrates the schema
 * on a connection of its own, then checks that a pooled one can be set up. Later calls borrow a
 * connection through a Lease, which gives it back at the end of the scope. _mutex guards _idle and
 * _open, and _released wakes threads waiting for a connection. Inserts run statements prepared
 * once per connection; the other queries are sent as text.
 */
#include "backend/PostgresStore.h"

#include <libpq-fe.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

#include "backend/PostgresSchema.h"
#include "backend/RequestValidator.h"

namespace dusk::backend {
namespace {

using Values = std::vector<std::optional<std::string>>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// The player's upsert runs in the same statement as the row's insert: one round trip,
// one transaction, committed when the statement returns.
constexpr const char* kTouchPlayer = R"sql(
WITH player AS (
    INSERT INTO players (app, user_id, first_seen_ms, last_seen_ms, last_version, install_source)
    VALUES ($2, $3, $1, $1, $4, %s)
    ON CONFLICT (app, user_id) DO UPDATE SET
        last_seen_ms = greatest(players.last_seen_ms, excluded.last_seen_ms),
        last_version = excluded.last_version,
        install_source = coalesce(excluded.install_source, players.install_source))
)sql";

// The name is what Insert passes to PQexecPrepared, so the spellings in both places must agree.
struct Prepared {
    const char* name;
    std::string sql;
};

// Only the template goes through snprintf; the insert is appended afterwards and may contain any
// character. A template outgrowing head would be cut silently. With "NULL" as source, the upsert's
// coalesce keeps the install source already stored.
std::string WithPlayer(const char* source, const char* insert) {
    char head[1024];
    std::snprintf(head, sizeof head, kTouchPlayer, source);
    return std::string(head) + insert;
}

// In all three statements $1 to $4 are time, app, user and version, because the shared upsert
// reads them too. The table's own columns follow from $5, in the order Insert supplies them.
const std::vector<Prepared>& Statements() {
    static const std::vector<Prepared> all = {
        {"settings",
         WithPlayer("$5",
                    "INSERT INTO settings_requests (received_ms, app, user_id, version, "
                    "source) VALUES ($1, $2, $3, $4, $5)")},
        {"stats", WithPlayer("NULL",
                             "INSERT INTO stats (received_ms, app, user_id, version, type, "
                             "duration, level, workers, currency, revenue) VALUES ($1, $2, $3, "
                             "$4, $5, $6, $7, $8, $9, $10)")},
        {"feedback", WithPlayer("NULL",
                                "INSERT INTO feedback (received_ms, app, user_id, version, "
                                "message) VALUES ($1, $2, $3, $4, $5)")},
    };
    return all;
}

std::string Text(const PGresult* r, int row, int column) {
    return PQgetvalue(r, row, column);
}

std::optional<std::string> OptionalText(const PGresult* r, int row, int column) {
    // PQgetvalue returns an empty string for NULL, so only this test tells the two apart.
    if (PQgetisnull(r, row, column)) return std::nullopt;
    return Text(r, row, column);
}

std::int64_t Int(const PGresult* r, int row, int column) {
    std::int64_t value = 0;
    const char* text = PQgetvalue(r, row, column);
    // from_chars leaves value untouched when it finds no number, so such a field, NULL included,
    // reads as 0.
    std::from_chars(text, text + PQgetlength(r, row, column), value);
    return value;
}

std::optional<double> OptionalDouble(const PGresult* r, int row, int column) {
    if (PQgetisnull(r, row, column)) return std::nullopt;
    return std::strtod(PQgetvalue(r, row, column), nullptr);
}

std::string Number(double value) {
    char text[64];
    // Seventeen significant digits are enough for any double to read back unchanged: 0.1 is sent
    // as 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A parameter as the text PostgreSQL reads; null for a value that is not there.
struct ParameterText {
    // An integer or plain string always yields a value; only the optional overloads can yield
    // null.
    std::optional<std::string> operator()(std::int64_t value) const {
        return std::to_string(value);
    }
    std::optional<std::string> operator()(const std::string& text) const { return text; }
    std::optional<std::string> operator()(const std::optional<std::string>& text) const {
        return text;
    }
    std::optional<std::string> operator()(const std::optional<double>& value) const {
        if (!value) return std::nullopt;
        return Number(*value);
    }
};

Result Query(PGconn* db, const char* sql, const Values& values = {}) {
    std::vector<const char*> params;
    // These pointers refer to the strings inside values, which must stay unchanged until the call
    // returns. A null pointer is sent as SQL NULL.
    for (const auto& v : values) params.push_back(v ? v->c_str() : nullptr);
    // Parameter types are left to the server to infer. The final 0 asks for results as text, the
    // form that Int and the other readers above parse.
    return Result(PQexecParams(db, sql, static_cast<int>(params.size()), nullptr, params.data(),
                               nullptr, nullptr, 0),
                  &PQclear);
}

}  // namespace

// A connection borrowed from the pool for one call.
class PostgresStore::Lease {
public:
    // Acquire may fail and leave _db null, so every user tests get() first; the destructor then
    // has nothing to release.
    Lease(PostgresStore& store, std::string* error) : _store(store), _db(store.Acquire(error)) {}
    ~Lease() {
        if (_db) _store.Release(_db);
    }
    PGconn* get() const { return _db; }

private:
    PostgresStore& _store;
    PGconn* _db;
};

std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& url, std::string* error,
                                                   int connections) {
    // At least one connection is allowed, since with a capacity of zero Acquire would wait
    // forever.
    std::unique_ptr<PostgresStore> store(new PostgresStore(url, std::max(1, connections)));
    PGconn* db = store->Connect(error);
    if (!db) return nullptr;
    bool migrated = PostgresSchema::Migrate(db, error);
    // This connection never entered the pool and is not counted in _open, so it is closed here,
    // not released.
    PQfinish(db);
    if (!migrated) return nullptr;
    // Pooled connections prepare their statements, which needs the tables: try one now.
    Lease check(*store, error);
    if (!check.get()) return nullptr;
    // The check lease refers to the store object itself, not to this pointer, so it can still
    // release its connection after the move. The first request then finds that connection idle and
    // prepared.
    return store;
}

PostgresStore::PostgresStore(std::string url, int connections)
    : _url(std::move(url)), _capacity(connections) {}

// Only idle connections are closed here, so every Lease must have ended before the store is
// destroyed.
PostgresStore::~PostgresStore() {
    for (PGconn* db : _idle) PQfinish(db);
}

PGconn* PostgresStore::Connect(std::string* error) {
    PGconn* db = PQconnectdb(_url.c_str());
    if (PQstatus(db) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish. A failed
        // PQconnectdb still returns an object that has to be freed.
        if (error) *error = PQerrorMessage(db);
        PQfinish(db);
        return nullptr;
    }
    PQsetClientEncoding(db, "UTF8");
    // Notices ("already exists, skipping") are not errors; they stay out of the log.
    PQsetNoticeProcessor(
        db, [](void*, const char*) {}, nullptr);
    return db;
}

// Hands out an idle connection, or opens a new one while _open is below capacity; otherwise it
// waits, without a time limit, for a release. _open counts idle, lent and still connecting
// connections alike.
PGconn* PostgresStore::Acquire(std::string* error) {
    {
        std::unique_lock lock(_mutex);
        _released.wait(lock, [this] { return !_idle.empty() || _open < _capacity; });
        if (!_idle.empty()) {
            PGconn* db = _idle.back();
            _idle.pop_back();
            return db;
        }
        ++_open;  // the slot is ours while connecting outside the lock
    }
    PGconn* db = Connect(error);
    // Prepared statements belong to one session, so each new connection prepares all of them; an
    // idle one already has them. After a failure db is null, and control falls through to the
    // block that gives the slot back.
    for (const Prepared& p : Statements()) {
        if (!db) break;
        Result r(PQprepare(db, p.name, p.sql.c_str(), 0, nullptr), &PQclear);
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
            if (error) *error = PQerrorMessage(db);
            PQfinish(db);
            db = nullptr;
        }
    }
    if (!db) {
        std::lock_guard lock(_mutex);
        // Without this each failed attempt would shrink the pool for good. A waiting thread is
        // woken to try the slot itself.
        --_open;
        _released.notify_one();
    }
    return db;
}

void PostgresStore::Release(PGconn* db) {
    std::lock_guard lock(_mutex);
    // A connection still inside a transaction is not reused either, or the next borrower's
    // statements would run in that transaction.
    if (PQstatus(db) == CONNECTION_OK && PQtransactionStatus(db) == PQTRANS_IDLE) {
        _idle.push_back(db);
    } else {
        // A broken connection is dropped; the next request opens a fresh one.
        PQfinish(db);
        --_open;
    }
    // Either branch makes room for exactly one caller, an idle connection or a free slot, so
    // waking one thread is enough.
    _released.notify_one();
}

bool PostgresStore::Insert(const NewRow& row, std::string* error) {
    // A configuration request's source is its own column and the player's install
    // source both: the statement reads it from the one parameter.
    const char* statement = row.table == Table::SettingsRequests ? "settings"
                            : row.table == Table::Stats          ? "stats"
                                                                 : "feedback";
    Values values = {std::to_string(row.receivedMs), row.client.app, row.client.userId,
                     row.client.version};
    // These values become $5 onwards, so their number and order must match the statement: a stats
    // row adds six, reaching $10.
    for (const Value& value : row.rest) values.push_back(std::visit(ParameterText{}, value));
    Lease lease(*this, error);
    if (!lease.get()) return false;
    std::vector<const char*> params;
    for (const auto& v : values) params.push_back(v ? v->c_str() : nullptr);
    Result r(PQexecPrepared(lease.get(), statement, static_cast<int>(params.size()), params.data(),
                            nullptr, nullptr, 0),
             &PQclear);
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK) return true;
    // Copied while the lease still holds the connection that owns the text.
    if (error) *error = PQerrorMessage(lease.get());
    return false;
}

std::optional<StoreSummary> PostgresStore::Summary() {
    Lease lease(*this, nullptr);
    if (!lease.get()) return std::nullopt;
    // One statement, so every count comes from the same snapshot.
    Result r = Query(lease.get(), R"sql(
SELECT (SELECT count(*) FROM players), (SELECT count(*) FROM settings_requests),
       (SELECT count(*) FROM stats), (SELECT count(*) FROM feedback),
       (SELECT coalesce(json_object_agg(type, n), '{}') FROM
           (SELECT type, count(*) AS n FROM stats GROUP BY type) AS t))sql");
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1) return std::nullopt;
    StoreSummary summary;
    // Known types start at zero, so they appear in the summary even without rows. A type found
    // only in the table is added below.
    for (std::string_view type : RequestValidator::kStatsTypes)
        summary.sessionsByType[std::string(type)] = 0;
    summary.players = Int(r.get(), 0, 0);
    summary.settingsRequests = Int(r.get(), 0, 1);
    summary.statsRows = Int(r.get(), 0, 2);
    summary.feedbackMessages = Int(r.get(), 0, 3);
    auto byType = nlohmann::json::parse(Text(r.get(), 0, 4), nullptr, false);
    // Text that fails to parse gives a discarded value, which is not an object, so this one test
    // covers both cases.
    if (!byType.is_object()) return std::nullopt;
    for (const auto& [type, count] : byType.items())
        summary.sessionsByType[type] = count.get<std::int64_t>();
    return summary;
}

// Calls each once per row, in result order, while the connection is still lent out. A callback
// that calls the store again needs a second connection, and would wait forever in a pool of one.
// When no connection is available or the query fails, each is not called.
void PostgresStore::Select(const char* sql, const std::vector<std::string>& params,
                           const std::function<void(const StoreRow&)>& each) {
    struct Row final : StoreRow {
        const PGresult* q;
        int i = 0;
        explicit Row(const PGresult* result) : q(result) {}
        // The backend:: prefix is needed because the member of the same name hides the helper; the
        // methods below do likewise.
        std::int64_t Int(int column) const override { return backend::Int(q, i, column); }
        std::string Text(int column) const override { return backend::Text(q, i, column); }
        std::optional<std::string> OptionalText(int column) const override {
            return backend::OptionalText(q, i, column);
        }
        std::optional<double> OptionalDouble(int column) const override {
            return backend::OptionalDouble(q, i, column);
        }
    };
    Lease lease(*this, nullptr);
    if (!lease.get()) return;
    // Every string becomes a present value, so a parameter passed this way is never NULL.
    Result r = Query(lease.get(), sql, Values(params.begin(), params.end()));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) return;
    Row row(r.get());
    // The same Row is moved along the result, so a callback must copy what it needs and not keep
    // the reference.
    for (row.i = 0; row.i < PQntuples(r.get()); ++row.i) each(row);
}

int PostgresStore::SchemaVersion() {
    Lease lease(*this, nullptr);
    // A failed lease gives -1, the same answer Version gives when it cannot read the version.
    return lease.get() ? PostgresSchema::Version(lease.get()) : -1;
}

}  // namespace dusk::backend
