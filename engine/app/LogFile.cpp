#include "engine/app/LogFile.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace dusk {

std::string LogFile::StateFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::string(state) + "/dusktown";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state/dusktown";
    return {};
}

std::string LogFile::Open() {
    std::string folder = StateFolder();
    if (folder.empty()) {
        Log::Warning("App", "no state folder (HOME unset); logging to standard error only");
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string path = folder + "/dusktown.log";
    if (fs::file_size(path, ec) > kRotateBytes && !ec) fs::rename(path, path + ".1", ec);
    if (!Log::AddFileSink(path)) {
        Log::Warning("App", "log file {} cannot be opened; logging to standard error only", path);
        return {};
    }
    return path;
}

}  // namespace dusk
