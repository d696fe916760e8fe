#pragma once
// A store page that does not open anything: it logs and remembers every
// address, for tests and headless runs.
#include <vector>

#include "engine/platform/StorePage.h"

namespace dusk {

class RecordingStorePage : public StorePage {
public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::vector<std::string> _opened;
};

}  // namespace dusk
