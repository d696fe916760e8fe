/*
 * Filters lines by level and sends them to the console sink, or to standard error when none is
 * set, and then to each added file. The sinks and the level live in one LogState built on first
 * use. The mutex guards the sinks; the level is atomic, so it can be tested without locking. Write
 * calls the sinks with the mutex held, so a console sink must not log a line that passes the
 * level.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

namespace dusk {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

struct LogState {
    std::mutex mutex;
    std::atomic<LogLevel> level{LogLevel::Info};
    Log::Sink console;
    std::vector<std::unique_ptr<std::ofstream>> files;
};

/// ISO 8601 on the local clock with its UTC offset, e.g. 2025-03-01T18:04:05.123+01:00.
std::string LocalTimestamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32], zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);  // +0100; ISO's extended form wants +01:00
    // The precision .3 keeps the first three characters of the zone and zone + 3 supplies the
    // rest, so "+0100" prints as "+01:00".
    return fmt::format("{}.{:03}{:.3}:{}", date, millis, zone, zone + 3);
}

LogState& State() {
    static LogState state;  // never destroyed before other statics that may still log
    return state;
}

}  // namespace

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}

bool Log::SetLevel(std::string_view name) {
    for (LogLevel l :
         {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        // Compares with the names that Write prints; case matters, so "Debug" returns false.
        if (name == LevelName(l)) {
            SetLevel(l);
            return true;
        }
    }
    return false;
}

bool Log::AddFileSink(const std::string& path) {
    // Opened before the lock is taken, so a slow file system does not hold up threads that are
    // logging.
    auto file = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*file) return false;
    std::lock_guard lock(State().mutex);
    State().files.push_back(std::move(file));
    return true;
}

void Log::SetConsoleSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().console = std::move(sink);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& s = State();
    if (level < s.level) return;
    std::lock_guard lock(s.mutex);
    if (s.console) {
        s.console(level, tag, message);
    } else {
        // The lengths are passed explicitly because a string_view need not end in a null
        // character.
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(message.size()), message.data());
    }
    if (!s.files.empty()) {
        std::string line =
            fmt::format("{} [{}] {}: {}\n", LocalTimestamp(std::chrono::system_clock::now()),
                        LevelName(level), tag, message);
        for (auto& f : s.files) {
            *f << line;
            // Flushed per line, so the last lines before a crash are not left in the stream's
            // buffer.
            f->flush();
        }
    }
}

}  // namespace dusk
