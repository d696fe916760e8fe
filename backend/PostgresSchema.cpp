/*
 * Migrate brings a database up to StoreSchema::kVersion in a single transaction: it takes the
 * advisory lock, reads the stored version and runs the missing steps in order, each together with
 * the version number it leads to. COMMIT makes them all visible at once, and a failing step rolls
 * everything back.
 */
#include "backend/PostgresSchema.h"

#include <libpq-fe.h>

#include <array>

#include "backend/StoreSchema.h"

namespace dusk::backend {
namespace {

// Step N brings the schema from version N-1 to N, as StoreSchema's step N does for
// SQLite. Never edit a released step; append a new one to both.
constexpr std::array<const char*, StoreSchema::kVersion> kSteps = {
    R"sql(
CREATE TABLE players (
    app            TEXT   NOT NULL,
    user_id        TEXT   NOT NULL,
    first_seen_ms  BIGINT NOT NULL,
    last_seen_ms   BIGINT NOT NULL,
    last_version   TEXT   NOT NULL,
    install_source TEXT,
    PRIMARY KEY (app, user_id)
);
CREATE TABLE settings_requests (
    id          BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    received_ms BIGINT NOT NULL,
    app         TEXT   NOT NULL,
    user_id     TEXT   NOT NULL,
    version     TEXT   NOT NULL,
    source      TEXT
);
CREATE INDEX settings_requests_user ON settings_requests (app, user_id);
CREATE TABLE stats (
    id          BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    received_ms BIGINT NOT NULL,
    app         TEXT   NOT NULL,
    user_id     TEXT   NOT NULL,
    version     TEXT   NOT NULL,
    type        TEXT   NOT NULL,
    duration    BIGINT NOT NULL,
    level       BIGINT NOT NULL,
    workers     BIGINT NOT NULL,
    currency    TEXT,
    revenue     DOUBLE PRECISION
);
CREATE INDEX stats_type ON stats (type);
CREATE INDEX stats_user ON stats (app, user_id);
CREATE TABLE feedback (
    id          BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    received_ms BIGINT NOT NULL,
    app         TEXT   NOT NULL,
    user_id     TEXT   NOT NULL,
    version     TEXT   NOT NULL,
    message     TEXT   NOT NULL
);
)sql",
};

// Any number of our own; shared by every instance migrating the same database.
constexpr const char* kLock = "SELECT pg_advisory_xact_lock(7362251)";

// PQexec accepts several commands separated by semicolons and stops at the first that fails, which
// lets Migrate send a whole step as one string. PGRES_TUPLES_OK counts as success too, because the
// lock is taken with a SELECT.
bool Exec(PGconn* db, const std::string& sql, std::string* error) {
    PGresult* result = PQexec(db, sql.c_str());
    ExecStatusType status = PQresultStatus(result);
    bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok && error) *error = PQerrorMessage(db);
    PQclear(result);
    return ok;
}

}  // namespace

int PostgresSchema::Version(PGconn* db) {
    PGresult* result = PQexec(db,
                              "SELECT CASE WHEN to_regclass('dusktown_schema') IS NULL THEN 0 "
                              "ELSE (SELECT coalesce(max(version), 0) FROM dusktown_schema) END");
    // Stays -1 when the query fails, which keeps an error apart from 0, the answer for an empty
    // version table.
    int version = -1;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1)
        version = std::atoi(PQgetvalue(result, 0, 0));
    PQclear(result);
    return version;
}

bool PostgresSchema::Migrate(PGconn* db, std::string* error) {
    if (!Exec(db, "BEGIN", error)) return false;
    // An empty message means that Exec has already stored the database's own error. ROLLBACK gets
    // no error pointer, so it cannot overwrite that text; it also releases the lock.
    auto fail = [db](std::string* e, std::string message) {
        if (e && !message.empty()) *e = std::move(message);
        Exec(db, "ROLLBACK", nullptr);
        return false;
    };
    // The lock comes before the version is read: a second instance waits here until the first
    // one's transaction ends, then finds the version already raised and skips the loop.
    if (!Exec(db, kLock, error) ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS dusktown_schema (version INTEGER NOT NULL)", error))
        return fail(nullptr, {});
    int version = Version(db);
    if (version < 0) return fail(error, "cannot read the schema version");
    if (version > StoreSchema::kVersion) {
        return fail(error, "the database has schema version " + std::to_string(version) +
                               ", newer than this program's " +
                               std::to_string(StoreSchema::kVersion));
    }
    // The current version is the index of the next step: at version 0, kSteps[0] runs and 1 is
    // stored.
    for (; version < StoreSchema::kVersion; ++version) {
        // The version is our own number, never the client's.
        std::string step = std::string(kSteps[static_cast<std::size_t>(version)]) +
                           "DELETE FROM dusktown_schema; INSERT INTO dusktown_schema VALUES (" +
                           std::to_string(version + 1) + ");";
        if (!Exec(db, step, error)) return fail(nullptr, {});
    }
    if (!Exec(db, "COMMIT", error)) return fail(nullptr, {});
    return true;
}

}  // namespace dusk::backend
