#pragma once
// The log file: "dusktown.log" in the user's state folder ($XDG_STATE_HOME/dusktown,
// else ~/.local/state/dusktown). A file past 1 MB is moved to "dusktown.log.1" at
// start, so the log never grows without bound.
#include <string>

namespace dusk {

class LogFile {
public:
    static constexpr unsigned long kRotateBytes = 1u << 20;

    /// The folder the log file goes in; empty when neither variable gives one.
    static std::string StateFolder();
    /// Opens the file as a Log sink; returns its path, or empty (and a log line) on failure.
    static std::string Open();
};

}  // namespace dusk
