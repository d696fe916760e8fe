#pragma once
// The database schema of the backend and its migrations. The schema's version
// is the database's `user_version` pragma: 0 for a new file, then the number
// of migration steps applied. Each step runs in its own transaction.
#include <string>

struct sqlite3;

namespace dusk::backend {

class StoreSchema {
public:
    /// The version this program writes; a database with a higher one is refused.
    static constexpr int kVersion = 1;

    /// Applies the missing steps up to kVersion. False with `error` when the database is
    /// newer than this program or a step fails (that step is rolled back).
    static bool Migrate(sqlite3* db, std::string* error);
    /// The database's `user_version`, or -1 when it cannot be read.
    static int UserVersion(sqlite3* db);
};

}  // namespace dusk::backend
