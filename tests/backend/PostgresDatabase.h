#pragma once
// A fresh database on the PostgreSQL server named by $DUSKTOWN_TEST_POSTGRES (a
// libpq URL; .ci/run starts a throw-away server and sets it), dropped again at
// the end. Without the variable, Available() is false and the tests skip.
#include <string>

namespace dusk::backend::test {

class PostgresDatabase {
public:
    PostgresDatabase();
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    bool Available() const { return !_url.empty(); }
    /// The URL of the fresh database.
    const std::string& Url() const { return _url; }
    /// Runs `sql` on it (no parameters: test set-up only); false on an error.
    bool Exec(const std::string& sql) const;

    /// The server's URL from the environment, or empty.
    static std::string ServerUrl();

private:
    std::string _server;
    std::string _name;
    std::string _url;
};

}  // namespace dusk::backend::test
