#pragma once
// Where the app was installed from (the referrer text a store records). The
// answer comes later, as an operation a routine awaits; it reports success or
// failure and, on success, the text (which may be empty).
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace dusk {

class InstallSourceQuery : public AsyncOperation {
public:
    /// Done and the platform gave an answer.
    bool IsSuccess() const { return IsDone() && _success; }
    /// The install source; empty when there is none. Read after IsDone.
    const std::string& Source() const { return _source; }

    void Finish(bool success, std::string source) {
        _success = success;
        _source = std::move(source);
        Complete();
    }

private:
    bool _success = false;
    std::string _source;
};

class InstallSource {
public:
    virtual ~InstallSource() = default;
    virtual std::shared_ptr<InstallSourceQuery> Query() = 0;
};

}  // namespace dusk
