#pragma once
// The backend's tables on PostgreSQL: the same tables and the same version
// numbers as the SQLite file (StoreSchema), in PostgreSQL's types. The version
// is the one row of `dusktown_schema`. Migration runs in one transaction under
// an advisory lock, so instances starting together apply each step once.
#include <string>

typedef struct pg_conn PGconn;

namespace dusk::backend {

class PostgresSchema {
public:
    /// Applies the missing steps up to StoreSchema::kVersion. False with `error` when the
    /// database is newer than this program or a step fails (nothing is changed then).
    static bool Migrate(PGconn* db, std::string* error);
    /// The database's schema version (0 before the first migration), or -1 on an error.
    static int Version(PGconn* db);
};

}  // namespace dusk::backend
