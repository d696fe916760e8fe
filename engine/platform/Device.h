#pragma once
// Facts about the device the game runs on and its per-app data folder. Every
// file helper takes a name relative to the data folder and refuses names that
// would leave it (absolute paths, ".." parts): the folder is the game's only
// place on disk.
#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace dusk {

/// What a Device is made from; the application fills it from the command line.
struct DeviceInfo {
    std::string dataFolder;  ///< empty: DefaultDataFolder()
    std::string appVersion = "0.0.0";
    std::string storeId;
    SystemLanguage language = SystemLanguage::Unknown;
};

class Device {
public:
    /// Creates the data folder when missing and checks that it takes files. A folder that
    /// cannot be used is logged as a warning; writes then fail (see IsUsable).
    explicit Device(DeviceInfo info);

    /// Creates `folder` when missing and checks that it is a folder a file can be
    /// written in; false with the reason in `problem` ("it is a file", "Permission denied").
    static bool CheckFolder(const std::string& folder, std::string& problem);

    /// The per-user folder SDL names for the game (~/.local/share/dusktown/ on Linux),
    /// or "./dusktown-data" when there is none.
    static std::string DefaultDataFolder();

    /// Absolute path of the data folder, without a trailing separator.
    const std::string& DataFolder() const { return _info.dataFolder; }
    const std::string& AppVersion() const { return _info.appVersion; }
    const std::string& StoreId() const { return _info.storeId; }
    SystemLanguage Language() const { return _info.language; }
    /// Whether the data folder takes files. When not, nothing is saved: every write
    /// fails, and only the first one says so in the log.
    bool IsUsable() const { return _problem.empty(); }
    /// Why the data folder cannot be used; empty when it can.
    const std::string& Problem() const { return _problem; }
    /// The language as the game's table names it ("English", "ChineseTraditional").
    std::string LanguageName() const { return SystemLanguageName(_info.language); }

    /// Whether `name` stays inside the data folder (relative, no "..", not empty).
    static bool IsConfinedName(std::string_view name);
    /// The full path of `name`, or nullopt (and a log line) when it is not confined.
    std::optional<std::string> PathOf(std::string_view name) const;

    /// The whole file, or nullopt when it is missing, unreadable or not confined.
    std::optional<std::string> ReadFile(std::string_view name) const;
    /// Replaces the file with `content` (written beside it, then renamed, so a crash
    /// never leaves half a file); creates missing sub-folders. False on failure.
    bool WriteFile(std::string_view name, std::string_view content) const;
    /// Creates the file empty (emptying it when it exists).
    bool CreateFile(std::string_view name) const { return WriteFile(name, {}); }
    /// True when the file is gone afterwards (also when it never existed).
    bool DeleteFile(std::string_view name) const;
    bool FileExists(std::string_view name) const;

private:
    DeviceInfo _info;
    std::string _problem;
    mutable std::atomic<bool> _toldUnusable{false};
};

}  // namespace dusk
