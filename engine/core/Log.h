#pragma once
// Tagged log lines to standard error and optional files. Thread-safe, so HTTP
// workers may log too. Bad outside data is reported here, never to the player.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace dusk {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

    /// Lines below `level` are dropped by every sink.
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    /// Parses "debug", "info", "warning", "error" or "off"; false leaves the level alone.
    static bool SetLevel(std::string_view name);
    /// Also appends every line to the file at `path` (created or appended to).
    static bool AddFileSink(const std::string& path);
    /// Replaces the standard-error sink (tests capture lines this way); empty restores it.
    static void SetConsoleSink(Sink sink);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    template <class... Args>
    static void Debug(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Debug)
            Write(LogLevel::Debug, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Info)
            Write(LogLevel::Info, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Warning)
            Write(LogLevel::Warning, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
        if (Level() <= LogLevel::Error)
            Write(LogLevel::Error, tag, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace dusk
