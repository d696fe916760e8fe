#pragma once
// The save file on disk, kept so that no crash and no bad file can cost the
// player their progress:
//   <path>        the save, replaced only by a complete, flushed new file
//   <path>.bak    the previous save that read well, kept at every save
//   <path>.tmp    the new save while it is being written
//   <path>.corrupt-<yyyyMMdd-HHmmss>[-n]   a file that did not read, set aside, never
//                 overwritten
// The backup is a hard link to the save it replaces, so the save's name never goes
// missing. Load falls back from the save to a complete temporary file no older than
// the backup (left by a kill mid-save), then to the backup; a fresh record is used
// only when none reads. Main thread only; every failure is one log line.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/Data/SaveData.h"

namespace dusk::game {

class SaveFileStore {
public:
    /// Where the record came from at the last Load.
    enum class Source { None, Save, Backup };

    struct LoadResult {
        /// Absent when neither the save nor the backup holds a readable record.
        std::optional<SaveData> data;
        Source source = Source::None;
        /// Files set aside because they did not read.
        std::vector<std::string> setAside;
    };

    explicit SaveFileStore(std::string path);

    const std::string& Path() const { return _path; }
    std::string BackupPath() const { return _path + ".bak"; }
    std::string TempPath() const { return _path + ".tmp"; }

    /// Reads the save; when it is missing, a temporary file that reads and is no older than
    /// the backup (moved into place); else the backup. A file that exists but does not
    /// read is moved aside first.
    LoadResult Load() const;
    /// Writes `data` crash-safe; the file it replaces becomes the backup when it reads
    /// well. False (and a log line) when the file could not be written.
    bool Save(const SaveData& data) const;
    /// Deletes the save and its backup (a reset starts the next run as a first start).
    void Delete() const;

    /// Writes `bytes` to `path` so that a crash leaves either the old or the new file:
    /// a temporary file in the same folder, flushed to disk, renamed over `path`, and
    /// the folder flushed. False, with `error` set, when any step fails.
    static bool WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                    std::string* error = nullptr);
    static bool WriteFileAtomically(const std::string& path, std::string_view text,
                                    std::string* error = nullptr);
    /// The whole file, or nullopt when it cannot be read.
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path);
    /// Moves `path` aside as "<path>.corrupt-<timestamp>" (a free name); the new name, or
    /// nullopt when the move failed.
    static std::optional<std::string> SetAside(const std::string& path);

private:
    static bool ReadsWell(const std::string& path);
    std::optional<SaveData> ReadNewerTemp() const;

    std::string _path;
};

}  // namespace dusk::game
