/*
 * Picks the folder for the log, shifts the earlier runs' logs up by one number and adds a fresh
 * file as a sink. An empty result means no log file is in use.
 */
#include "engine/app/LogFile.h"

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace dusk {

std::string LogFile::StateFolder() {
    // A relative XDG_STATE_HOME is ignored and HOME is tried instead.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::string(state) + "/dusktown";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/state/dusktown";
    return {};
}

std::string LogFile::Open(const std::string& folder) {
    if (folder.empty()) {
        Log::Warning("App", "no state folder (HOME unset); logging to standard error only");
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string path = (fs::path(folder) / kFileName).string();
    // One file per run, so a bug report can point at the run it happened in.
    fs::remove(fmt::format("{}.{}", path, kKeptRuns), ec);
    // Highest number first, so no rename overwrites a log still to be moved: 3 becomes 4, 2
    // becomes 3, 1 becomes 2. A missing file only sets ec, which is ignored here.
    for (int n = kKeptRuns - 1; n >= 1; --n)
        fs::rename(fmt::format("{}.{}", path, n), fmt::format("{}.{}", path, n + 1), ec);
    fs::rename(path, path + ".1", ec);
    if (!Log::AddFileSink(path)) {
        Log::Warning("App", "log file {} cannot be opened; logging to standard error only", path);
        return {};
    }
    return path;
}

}  // namespace dusk
