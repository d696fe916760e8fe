/*
 * Settles on a data folder at construction, probes whether it takes files, and then serves reads,
 * writes and deletions by names relative to it. Each file helper goes through PathOf, which turns
 * away names that IsConfinedName rejects. The probe's verdict lives in _problem: WriteFile gives
 * up early while it is set, whereas reading and deleting do not consult it.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace dusk {

Device::Device(DeviceInfo info) : _info(std::move(info)) {
    if (_info.dataFolder.empty()) _info.dataFolder = DefaultDataFolder();
    std::error_code ec;
    // Normalising is purely textual and can leave a trailing slash ("/a/b/../c/" becomes "/a/c/"),
    // which the loop strips so that PathOf can add its own.
    fs::path folder = fs::absolute(fs::path(_info.dataFolder), ec).lexically_normal();
    std::string text = folder.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    _info.dataFolder = text;
    if (!CheckFolder(text, _problem))
        Log::Warning("Device", "data folder {} cannot be used ({}): nothing will be saved", text,
                     _problem);
}

bool Device::CheckFolder(const std::string& folder, std::string& problem) {
    std::error_code ec;
    fs::path path(folder);
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        problem = "it is not a folder";
        return false;
    }
    fs::create_directories(path, ec);
    if (ec) {
        problem = "it cannot be made: " + ec.message();
        return false;
    }
    // Permissions alone do not tell (root, read-only mounts, ACLs): try a file.
    const fs::path probe = path / ".dusktown-write-check";
    // The temporary stream closes at the end of this statement, so the probe is no longer open
    // when it is removed.
    bool written =
        static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::trunc) << "ok");
    fs::remove(probe, ec);
    if (!written) {
        problem = "no file can be written in it";
        return false;
    }
    // An empty text is what IsUsable takes for a working folder.
    problem.clear();
    return true;
}

std::string Device::DefaultDataFolder() {
    // An empty organisation gives ~/.local/share/dusktown/ rather than org/app.
    if (char* path = SDL_GetPrefPath("", "dusktown")) {
        std::string folder(path);
        SDL_free(path);
        return folder;
    }
    Log::Warning("Device", "no per-user data folder ({}); using ./dusktown-data", SDL_GetError());
    return "dusktown-data";
}

bool Device::IsConfinedName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    fs::path p{std::string(name)};
    // Compared part by part: "a..b" passes, while "a/../b" is refused even though it would end up
    // inside.
    for (const fs::path& part : p)
        if (part == "..") return false;
    // A name ending in a slash, like "saves/", has an empty filename and names no file.
    return !p.filename().empty() && p.filename() != ".";
}

std::optional<std::string> Device::PathOf(std::string_view name) const {
    if (!IsConfinedName(name)) {
        Log::Warning("Device", "refused file name \"{}\": outside the data folder", name);
        return std::nullopt;
    }
    return _info.dataFolder + "/" + std::string(name);
}

std::optional<std::string> Device::ReadFile(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // Inserting an empty file sets the fail bit on `text`, which is not consulted, so the result
    // is an empty string rather than nullopt.
    text << in.rdbuf();
    if (in.bad()) {
        Log::Warning("Device", "{} could not be read", *path);
        return std::nullopt;
    }
    return std::move(text).str();
}

bool Device::WriteFile(std::string_view name, std::string_view content) const {
    auto path = PathOf(name);
    if (!path) return false;
    if (!IsUsable()) {
        // Once, not once per file: a quit writes several and each would say the same.
        if (!_toldUnusable.exchange(true))
            Log::Warning("Device", "not saved: the data folder {} cannot be used ({})",
                         _info.dataFolder, _problem);
        return false;
    }
    std::error_code ec;
    // The error is not checked here: without the folder, opening the temporary file below fails
    // and is reported.
    fs::create_directories(fs::path(*path).parent_path(), ec);
    std::string temp = *path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        // Pushes the buffered bytes out so that a full disk shows in the check below, before the
        // old file is replaced.
        out.flush();
        if (!out) {
            Log::Warning("Device", "{} could not be written", *path);
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, *path, ec);
    if (ec) {
        Log::Warning("Device", "{} could not be replaced: {}", *path, ec.message());
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

bool Device::DeleteFile(std::string_view name) const {
    auto path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    fs::remove(*path, ec);
    // Removing a missing file sets no error, so it counts as success.
    return !ec && !fs::exists(*path, ec);
}

bool Device::FileExists(std::string_view name) const {
    auto path = PathOf(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

}  // namespace dusk
