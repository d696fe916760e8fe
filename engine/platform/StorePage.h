#pragma once
// Opens the app's page in a store (from the rating prompt). DesktopStorePage
// hands the address to the desktop's opener; RecordingStorePage only remembers it.
#include <string>

namespace dusk {

class StorePage {
public:
    virtual ~StorePage() = default;
    /// Opens `url` ("market://details?id=..."); false when it could not be handed on.
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace dusk
