/*
 * Gives each object its own database on a configured server and removes it again on destruction.
 * The constructor derives a name, drops any leftover of that name, creates the database and builds
 * its URL. Without a configured server, name and URL stay empty and nothing is created or dropped.
 */
#include "PostgresDatabase.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

namespace dusk::backend::test {
namespace {

bool Run(const std::string& url, const std::string& sql) {
    PGconn* db = PQconnectdb(url.c_str());
    bool ok = PQstatus(db) == CONNECTION_OK;
    // Notices ("already exists, skipping") are not errors; they stay out of the log.
    PQsetNoticeProcessor(
        db, [](void*, const char*) {}, nullptr);
    if (ok) {
        PGresult* r = PQexec(db, sql.c_str());
        ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
    }
    PQfinish(db);
    return ok;
}

// The URL with its database (the path after the host) replaced by `name`.
std::string WithDatabase(const std::string& url, const std::string& name) {
    std::size_t hostStart = url.find("://") + 3;
    std::size_t slash = url.find('/', hostStart);
    std::size_t query = url.find('?', hostStart);
    std::string base = url.substr(0, std::min(slash, query));
    std::string rest = query == std::string::npos ? "" : url.substr(query);
    return base + "/" + name + rest;
}

}  // namespace

std::string PostgresDatabase::ServerUrl() {
    const char* url = std::getenv("DUSKTOWN_TEST_POSTGRES");
    return url ? url : "";
}

PostgresDatabase::PostgresDatabase() : _server(ServerUrl()) {
    if (_server.empty()) return;
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates objects within
    // one program.
    _name = "dusktown_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    if (!Run(_server, "DROP DATABASE IF EXISTS " + _name) ||
        !Run(_server, "CREATE DATABASE " + _name + " ENCODING 'UTF8' TEMPLATE template0"))
        throw std::runtime_error("cannot create a test database on " + _server);
    _url = WithDatabase(_server, _name);
}

PostgresDatabase::~PostgresDatabase() {
    // FORCE ends connections that are still open, which would otherwise make the drop fail.
    if (!_name.empty()) Run(_server, "DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)");
}

bool PostgresDatabase::Exec(const std::string& sql) const {
    return Run(_url, sql);
}

}  // namespace dusk::backend::test
