/*
 * Keeps one SaveData record on disk and brings it back after a crash or damage. Saving flushes the
 * encoded record to the temporary file, turns the current save into the backup if it decodes, then
 * renames the temporary file into place. Loading tries the save, the temporary file and the backup
 * in that order, and moves a save or backup that does not decode to a dated name. The three names
 * share one folder, so each step is a rename or link inside it, followed by a folder flush once a
 * file is in place.
 */
#include "game/Data/SaveFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "game/Data/SaveFile.h"

namespace dusk::game {

namespace {

// A save is a few kilobytes; anything far larger is not ours and is not read into memory.
constexpr std::uintmax_t kMaxSaveBytes = 64u << 20;

std::string LastError() {
    return std::strerror(errno);
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone; a rename onto
// that name would replace the link.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
    // A bare name such as "game.sav" has no parent part, and an empty string cannot be opened as a
    // folder, so "." stands for the current one.
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// fsync of the folder makes a rename inside it survive a power cut.
void SyncFolder(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// True only once all bytes are written, flushed and closed. Every failure after the open removes
// the partial file, so a file left under this name by a finished call is complete.
bool WriteFlushed(const std::string& path, std::span<const std::uint8_t> bytes,
                  std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot create {}: {}", path, LastError());
        return false;
    }
    size_t done = 0;
    // write may take fewer bytes than asked: of 5000 bytes a first call may take 4096, and the
    // next then starts at offset 4096 with 904 to go.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that arrives before anything was written is no failure; the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = fmt::format("cannot write {}: {}", path, LastError());
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The flush has to come before the caller's rename; otherwise a power cut could leave the
    // final name pointing at data that never reached the disk.
    if (::fsync(fd) != 0) {
        error = fmt::format("cannot flush {}: {}", path, LastError());
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    // Some file systems report a delayed write error only at close, so its result counts too.
    if (::close(fd) != 0) {
        error = fmt::format("cannot close {}: {}", path, LastError());
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

bool Rename(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = fmt::format("cannot rename {} to {}: {}", from, to, LastError());
    return false;
}

// Seconds and nanoseconds joined in one integer, so that two files written within the same second
// still compare in order.
std::int64_t ModifiedNs(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The backup as a second name of the current save, so that the save's own name never
// goes missing; a folder without hard links falls back to moving the save.
bool LinkBackup(const std::string& path, const std::string& backup, std::string& error) {
    // link refuses a name that is taken, so the old backup goes first. ENOENT is the normal case
    // of a first backup.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        error = fmt::format("cannot replace {}: {}", backup, LastError());
        return false;
    }
    // Both names now share one file and its modification time, so the backup keeps the time at
    // which that save was written; ReadNewerTemp compares against it.
    if (::link(path.c_str(), backup.c_str()) == 0) return true;
    return Rename(path, backup, error);
}

}  // namespace

SaveFileStore::SaveFileStore(std::string path) : _path(std::move(path)) {}

std::optional<std::vector<std::uint8_t>> SaveFileStore::ReadFile(const std::string& path) {
    std::error_code ec;
    // Folders, pipes and devices are turned away before the open, which could block on a pipe.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSaveBytes) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips fread and gives an empty vector, not nullopt; it is left to the decoder
    // to reject it.
    const size_t read = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    // The file may have shrunk since its size was taken; only the bytes really read are returned.
    bytes.resize(read);
    return bytes;
}

bool SaveFileStore::WriteFileAtomically(const std::string& path,
                                        std::span<const std::uint8_t> bytes, std::string* error) {
    std::string message;
    const std::string temp = path + ".tmp";
    // The rename runs only after a successful flush, so until then `path` keeps its old content.
    // If the rename fails, the temporary file is deleted below.
    const bool ok = WriteFlushed(temp, bytes, message) && Rename(temp, path, message);
    if (ok) {
        SyncFolder(path);
    } else {
        ::unlink(temp.c_str());
        if (error) *error = message;
    }
    return ok;
}

bool SaveFileStore::WriteFileAtomically(const std::string& path, std::string_view text,
                                        std::string* error) {
    return WriteFileAtomically(path,
                               std::span<const std::uint8_t>(
                                   reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               error);
}

std::optional<std::string> SaveFileStore::SetAside(const std::string& path) {
    const DateTime::Civil now = DateTime::Now().ToCivil();
    const std::string stem =
        fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", path, now.year, now.month,
                    now.day, now.hour, now.minute, now.second);
    // The timestamp has a resolution of one second, so a second file set aside in that second gets
    // "-2", the next "-3". Taken names are skipped because rename would replace the file there.
    for (int n = 1; n < 10000; ++n) {
        const std::string target = n == 1 ? stem : fmt::format("{}-{}", stem, n);
        if (Exists(target)) continue;
        std::string error;
        if (Rename(path, target, error)) {
            SyncFolder(path);
            return target;
        }
        // A failed rename ends the search, since the cause is rarely the chosen name.
        Log::Error("Save", "{}", error);
        return std::nullopt;
    }
    Log::Error("Save", "no free name to set {} aside", path);
    return std::nullopt;
}

// A kill between the two renames of an older Save() left no save but a complete, flushed
// temporary file. It is the newest progress when it reads and is not older than the backup;
// it is then moved into place. A partial one is left for the next Save() to overwrite.
std::optional<SaveData> SaveFileStore::ReadNewerTemp() const {
    struct stat temp {};
    if (::stat(TempPath().c_str(), &temp) != 0) return std::nullopt;
    struct stat backup {};
    // Only a strictly older temporary file is refused; equal times pass, and so does a missing
    // backup.
    if (::stat(BackupPath().c_str(), &backup) == 0 && ModifiedNs(temp) < ModifiedNs(backup))
        return std::nullopt;
    const auto bytes = ReadFile(TempPath());
    if (!bytes) return std::nullopt;
    // Decoded before the move, so a partial file never takes the save's name.
    SaveFileReadResult decoded = SaveFile::Decode(*bytes);
    if (!decoded.Ok()) return std::nullopt;
    std::string error;
    // The record is returned even when this rename fails: the player keeps the progress for this
    // run and the file stays where it is.
    if (Rename(TempPath(), _path, error)) {
        SyncFolder(_path);
        Log::Warning("Save", "progress restored from the unfinished save {}", TempPath());
    } else {
        Log::Warning("Save", "progress read from {}, but {}", TempPath(), error);
    }
    return std::move(decoded.data);
}

bool SaveFileStore::ReadsWell(const std::string& path) {
    const auto bytes = ReadFile(path);
    return bytes && SaveFile::Decode(*bytes).Ok();
}

SaveFileStore::LoadResult SaveFileStore::Load() const {
    LoadResult result;
    auto tryRead = [&result](const std::string& path) -> std::optional<SaveData> {
        // A missing file is no error: nothing is logged or set aside, and the next source is
        // tried.
        if (!Exists(path)) return std::nullopt;
        std::string reason = "cannot be read";
        if (const auto bytes = ReadFile(path)) {
            SaveFileReadResult decoded = SaveFile::Decode(*bytes);
            if (decoded.Ok()) return std::move(decoded.data);
            reason = decoded.error;
        }
        const auto aside = SetAside(path);
        Log::Error("Save", "{} is unusable ({}); kept as {}", path, reason,
                   aside ? *aside : std::string("it is (could not be moved)"));
        if (aside) result.setAside.push_back(*aside);
        return std::nullopt;
    };
    // A bad save that was set aside no longer exists under its name, so the temporary file gets
    // its turn as well. If it could not be moved, the temporary file is passed over, as its rename
    // would overwrite the bad save.
    if ((result.data = tryRead(_path))) {
        result.source = Source::Save;
    } else if (!Exists(_path) && (result.data = ReadNewerTemp())) {
        result.source = Source::Save;
    } else if ((result.data = tryRead(BackupPath()))) {
        result.source = Source::Backup;
        Log::Warning("Save", "progress restored from the backup {}", BackupPath());
    }
    return result;
}

bool SaveFileStore::Save(const SaveData& data) const {
    const std::vector<std::uint8_t> bytes = SaveFile::Encode(data);
    if (bytes.empty()) return false;
    std::string error;
    // The new file is complete on disk before the old save or backup is touched, so a full disk
    // costs neither.
    if (!WriteFlushed(TempPath(), bytes, error)) {
        Log::Error("Save", "save not written: {}", error);
        return false;
    }
    // The file being replaced becomes the backup only if it reads; a bad one is kept aside.
    if (Exists(_path)) {
        // Decodes the current save in full, so a damaged one never pushes out a good backup.
        if (ReadsWell(_path)) {
            if (!LinkBackup(_path, BackupPath(), error))
                Log::Warning("Save", "no backup: {}", error);
        } else if (const auto aside = SetAside(_path)) {
            Log::Error("Save", "{} was unreadable before this save; kept as {}", _path, *aside);
        }
    }
    // On failure the temporary file stays, unlike in WriteFileAtomically: LinkBackup may have
    // moved the save away, and Load can then pick this file up.
    if (!Rename(TempPath(), _path, error)) {
        Log::Error("Save", "save not written: {}", error);
        return false;
    }
    SyncFolder(_path);
    return true;
}

void SaveFileStore::Delete() const {
    // The temporary file must go too, or the next Load would find no save and restore the deleted
    // progress from it. Files set aside earlier remain.
    for (const std::string& path : {_path, BackupPath(), TempPath()}) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            Log::Warning("Save", "cannot delete {}: {}", path, LastError());
    }
}

}  // namespace dusk::game
