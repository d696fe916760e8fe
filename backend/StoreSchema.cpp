#include "backend/StoreSchema.h"

#include <sqlite3.h>

#include <array>

#include "backend/SqliteStatement.h"

namespace dusk::backend {
namespace {

// Step N brings the schema from version N-1 to N. Never edit a released step;
// append a new one instead. Times are Unix epoch milliseconds (UTC).
constexpr std::array<const char*, StoreSchema::kVersion> kSteps = {
    R"sql(
CREATE TABLE players (
    app            TEXT    NOT NULL,
    user_id        TEXT    NOT NULL,
    first_seen_ms  INTEGER NOT NULL,
    last_seen_ms   INTEGER NOT NULL,
    last_version   TEXT    NOT NULL,
    install_source TEXT,
    PRIMARY KEY (app, user_id)
);
CREATE TABLE settings_requests (
    id          INTEGER PRIMARY KEY,
    received_ms INTEGER NOT NULL,
    app         TEXT    NOT NULL,
    user_id     TEXT    NOT NULL,
    version     TEXT    NOT NULL,
    source      TEXT
);
CREATE INDEX settings_requests_user ON settings_requests (app, user_id);
CREATE TABLE stats (
    id          INTEGER PRIMARY KEY,
    received_ms INTEGER NOT NULL,
    app         TEXT    NOT NULL,
    user_id     TEXT    NOT NULL,
    version     TEXT    NOT NULL,
    type        TEXT    NOT NULL,
    duration    INTEGER NOT NULL,
    level       INTEGER NOT NULL,
    workers     INTEGER NOT NULL,
    currency    TEXT,
    revenue     REAL
);
CREATE INDEX stats_type ON stats (type);
CREATE INDEX stats_user ON stats (app, user_id);
CREATE TABLE feedback (
    id          INTEGER PRIMARY KEY,
    received_ms INTEGER NOT NULL,
    app         TEXT    NOT NULL,
    user_id     TEXT    NOT NULL,
    version     TEXT    NOT NULL,
    message     TEXT    NOT NULL
);
)sql",
};

}  // namespace

int StoreSchema::UserVersion(sqlite3* db) {
    SqliteStatement query(db, "PRAGMA user_version");
    if (!query.Valid() || !query.Next()) return -1;
    return static_cast<int>(query.ColumnInt(0));
}

bool StoreSchema::Migrate(sqlite3* db, std::string* error) {
    for (;;) {
        // IMMEDIATE takes the write lock first, so two processes opening a new file at
        // once cannot both apply the same step: the second re-reads the version inside.
        if (!SqliteExec(db, "BEGIN IMMEDIATE", error)) return false;
        int version = UserVersion(db);
        if (version < 0 || version > kVersion) {
            SqliteExec(db, "ROLLBACK");
            if (error) {
                *error = version < 0
                             ? "cannot read the schema version"
                             : "the database has schema version " + std::to_string(version) +
                                   ", newer than this program's " + std::to_string(kVersion);
            }
            return false;
        }
        if (version == kVersion) return SqliteExec(db, "COMMIT", error);
        // The pragma takes no parameters; the number is our own, never the client's.
        std::string step = std::string(kSteps[static_cast<std::size_t>(version)]) +
                           "PRAGMA user_version = " + std::to_string(version + 1) + ";";
        if (!SqliteExec(db, step, error)) {
            SqliteExec(db, "ROLLBACK");
            return false;
        }
        if (!SqliteExec(db, "COMMIT", error)) {
            SqliteExec(db, "ROLLBACK");
            return false;
        }
    }
}

}  // namespace dusk::backend
