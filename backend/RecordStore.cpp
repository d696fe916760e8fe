#include "backend/RecordStore.h"

#include "backend/PostgresStore.h"
#include "backend/StatsStore.h"

namespace dusk::backend {

bool RecordStore::IsPostgresUrl(const std::string& location) {
    return location.rfind("postgres://", 0) == 0 || location.rfind("postgresql://", 0) == 0;
}

std::unique_ptr<RecordStore> RecordStore::Open(const std::string& location, std::string* error) {
    if (IsPostgresUrl(location)) return PostgresStore::Open(location, error);
    return StatsStore::Open(location, error);
}

std::string RecordStore::Redacted(const std::string& location) {
    if (!IsPostgresUrl(location)) return location;
    std::string out = location;
    // postgres://user:password@host/...: the password runs from the first ':' after the
    // scheme to the '@' that ends the user part.
    std::size_t start = out.find("://") + 3;
    std::size_t at = out.find('@', start);
    std::size_t slash = out.find('/', start);
    std::size_t colon = out.find(':', start);
    if (at != std::string::npos && (slash == std::string::npos || at < slash) &&
        colon != std::string::npos && colon < at)
        out = out.substr(0, colon + 1) + "***" + out.substr(at);
    // ...?password=...&...: the same as a query parameter.
    for (std::size_t key = out.find("password=", start); key != std::string::npos;
         key = out.find("password=", key + 1)) {
        if (out[key - 1] != '?' && out[key - 1] != '&') continue;
        std::size_t value = key + 9;
        std::size_t end = out.find('&', value);
        out.replace(value, end == std::string::npos ? std::string::npos : end - value, "***");
    }
    return out;
}

}  // namespace dusk::backend
