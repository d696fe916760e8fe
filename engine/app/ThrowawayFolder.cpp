/*
 * Makes a uniquely named folder under the system's temp folder and removes it on destruction,
 * unless its screenshots folder has something in it. Failures are logged rather than thrown, and
 * an empty path stands for a folder that was not made.
 */
#include "engine/app/ThrowawayFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace dusk {

namespace fs = std::filesystem;

ThrowawayFolder::ThrowawayFolder(const std::string& prefix) {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        Log::Error("App", "no temp folder for a throwaway data folder: {}", ec.message());
        return;
    }
    std::string pattern = (temp / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp, not a name of our own: two runs at once never share a folder.
    if (!::mkdtemp(name.data())) {
        Log::Error("App", "cannot make a throwaway data folder in {}: {}", temp.string(),
                   std::strerror(errno));
        return;
    }
    _path = name.data();
}

ThrowawayFolder::~ThrowawayFolder() {
    // Nothing was created, so there is nothing to remove.
    if (_path.empty()) return;
    std::error_code ec;
    const fs::path shots = fs::path(_path) / "screenshots";
    if (fs::is_directory(shots, ec) && !fs::is_empty(shots, ec)) {
        Log::Info("App", "the throwaway data folder {} is kept: it holds screenshots", _path);
        return;
    }
    fs::remove_all(_path, ec);
    if (ec) Log::Warning("App", "the throwaway data folder {} stays: {}", _path, ec.message());
}

}  // namespace dusk
