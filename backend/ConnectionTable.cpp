#include "backend/ConnectionTable.h"

#include <sys/socket.h>

namespace dusk::backend {

namespace {

std::int64_t Now() {
    return ConnectionTable::Clock::now().time_since_epoch().count();
}

}  // namespace

OpenConnection* ConnectionTable::Open(int fd) {
    auto* connection = new OpenConnection;
    connection->fd = fd;
    connection->sinceTicks = Now();
    std::lock_guard lock(_mutex);
    _open.insert(connection);
    return connection;
}

void ConnectionTable::Close(OpenConnection* connection) {
    {
        // Under the lock, so the sweeper never shuts down a descriptor already reused.
        std::lock_guard lock(_mutex);
        _open.erase(connection);
    }
    delete connection;
}

void ConnectionTable::Restart(OpenConnection& connection) {
    connection.sinceTicks = Now();
}

std::size_t ConnectionTable::CutOlderThan(Clock::duration limit) {
    const std::int64_t oldest = Now() - limit.count();
    std::size_t cut = 0;
    std::lock_guard lock(_mutex);
    for (OpenConnection* connection : _open) {
        if (connection->cut || connection->sinceTicks.load() >= oldest) continue;
        // Shut down, not closed: the descriptor stays the polling thread's to close.
        ::shutdown(connection->fd, SHUT_RDWR);
        connection->cut = true;
        ++cut;
    }
    return cut;
}

std::size_t ConnectionTable::Count() {
    std::lock_guard lock(_mutex);
    return _open.size();
}

ConnectionTable::~ConnectionTable() {
    for (OpenConnection* connection : _open) delete connection;
}

}  // namespace dusk::backend
