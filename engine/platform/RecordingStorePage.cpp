/*
 * Logs and stores each address, then reports success because nothing is actually opened.
 */
#include "engine/platform/RecordingStorePage.h"

#include "engine/core/Log.h"

namespace dusk {

bool RecordingStorePage::Open(const std::string& url) {
    Log::Info("Store", "store page: {}", url);
    _opened.push_back(url);
    return true;
}

}  // namespace dusk
