#include "engine/core/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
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
        if (name == LevelName(l)) {
            SetLevel(l);
            return true;
        }
    }
    return false;
}

bool Log::AddFileSink(const std::string& path) {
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
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), static_cast<int>(tag.size()),
                     tag.data(), static_cast<int>(message.size()), message.data());
    }
    if (!s.files.empty()) {
        auto now = std::chrono::system_clock::now();
        std::string line = fmt::format(
            "{} [{}] {}: {}\n",
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count(),
            LevelName(level), tag, message);
        for (auto& f : s.files) {
            *f << line;
            f->flush();
        }
    }
}

}  // namespace dusk
