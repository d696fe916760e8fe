#pragma once
// Captures the log's console lines while alive, from any thread (the data
// manager's loaders log from their own), and gives them back by level and tag.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace dusk::test {

class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture() {
        Log::SetConsoleSink([this](LogLevel level, std::string_view tag, std::string_view message) {
            std::lock_guard lock(_mutex);
            _lines.push_back({level, std::string(tag), std::string(message)});
        });
    }
    ~LogCapture() { Log::SetConsoleSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line so far, oldest first (a copy: other threads may still log).
    std::vector<Line> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    /// The messages at `least` or above, only those of `tag` when one is given; with
    /// `withTag` each reads "Tag: message".
    std::vector<std::string> Messages(LogLevel least, std::string_view tag = {},
                                      bool withTag = false) const {
        std::vector<std::string> out;
        for (const Line& line : Lines()) {
            if (line.level < least || (!tag.empty() && line.tag != tag)) continue;
            out.push_back(withTag ? line.tag + ": " + line.message : line.message);
        }
        return out;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
};

}  // namespace dusk::test
