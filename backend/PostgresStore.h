#pragma once
// The backend's PostgreSQL store, for several backend instances serving one
// database. A small pool of connections, one per request at a time; each
// Record* call is one statement (the player's upsert and the row's insert in a
// single data-modifying WITH), which PostgreSQL runs as one transaction and
// commits before the call returns. Values are always bound parameters.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/RecordStore.h"

typedef struct pg_conn PGconn;

namespace dusk::backend {

class PostgresStore : public RecordStore {
public:
    /// Connects to `url` (a libpq connection URI), migrates the schema and prepares the
    /// statements. Null with `error` set on failure. At most `connections` are opened.
    static std::unique_ptr<PostgresStore> Open(const std::string& url, std::string* error = nullptr,
                                               int connections = 16);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    std::optional<StoreSummary> Summary() override;
    int SchemaVersion() override;

protected:
    bool Insert(const NewRow& row, std::string* error) override;
    void Select(const char* sql, const std::vector<std::string>& params,
                const std::function<void(const StoreRow&)>& each) override;

private:
    class Lease;
    PostgresStore(std::string url, int connections);
    PGconn* Connect(std::string* error);
    PGconn* Acquire(std::string* error);
    void Release(PGconn* connection);

    std::string _url;
    int _capacity;
    int _open = 0;
    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<PGconn*> _idle;
};

}  // namespace dusk::backend
