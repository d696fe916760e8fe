#pragma once
// Facts about the device the game runs on and its per-app data folder. Every
// file helper takes a name relative to the data folder and refuses names that
// would leave it (absolute paths, ".." parts): the folder is the game's only
// place on disk.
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
    /// Creates the data folder when missing (a failure is logged; file calls then fail).
    explicit Device(DeviceInfo info);

    /// The per-user folder SDL names for the game (~/.local/share/dusktown/ on Linux),
    /// or "./dusktown-data" when there is none.
    static std::string DefaultDataFolder();

    /// Absolute path of the data folder, without a trailing separator.
    const std::string& DataFolder() const { return _info.dataFolder; }
    const std::string& AppVersion() const { return _info.appVersion; }
    const std::string& StoreId() const { return _info.storeId; }
    SystemLanguage Language() const { return _info.language; }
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
};

}  // namespace dusk
