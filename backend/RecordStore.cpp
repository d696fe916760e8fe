#include "backend/RecordStore.h"

#include "backend/PostgresStore.h"
#include "backend/StatsStore.h"

namespace dusk::backend {

bool RecordStore::IsPostgresUrl(const std::string& spec) {
    return spec.rfind("postgres://", 0) == 0 || spec.rfind("postgresql://", 0) == 0;
}

std::unique_ptr<RecordStore> RecordStore::Open(const std::string& spec, std::string* error) {
    if (IsPostgresUrl(spec)) return PostgresStore::Open(spec, error);
    return StatsStore::Open(spec, error);
}

std::string RecordStore::Redacted(const std::string& spec) {
    if (!IsPostgresUrl(spec)) return spec;
    // postgres://user:password@host/...: the password is between the first ':' after
    // the scheme and the '@' that ends the user part.
    std::size_t start = spec.find("://") + 3;
    std::size_t at = spec.find('@', start);
    std::size_t slash = spec.find('/', start);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) return spec;
    std::size_t colon = spec.find(':', start);
    if (colon == std::string::npos || colon > at) return spec;
    return spec.substr(0, colon + 1) + "***" + spec.substr(at);
}

}  // namespace dusk::backend
