#pragma once
// An install source with a fixed answer: the desktop's (the `--source TEXT`
// option, else a query that fails) and the tests'.
#include <optional>

#include "engine/platform/InstallSource.h"

namespace dusk {

class FixedInstallSource : public InstallSource {
public:
    /// nullopt: every query fails; a text: every query succeeds with it.
    explicit FixedInstallSource(std::optional<std::string> source) : _source(std::move(source)) {}
    std::shared_ptr<InstallSourceQuery> Query() override {
        auto q = std::make_shared<InstallSourceQuery>();
        q->Finish(_source.has_value(), _source.value_or(std::string()));
        return q;
    }

private:
    std::optional<std::string> _source;
};

}  // namespace dusk
