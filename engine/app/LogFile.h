#pragma once
// The log file: "dusktown.log" in the data folder when --data-dir names one, else in
// the user's state folder ($XDG_STATE_HOME/dusktown, else ~/.local/state/dusktown).
// Each run starts a fresh file; the previous runs' logs are kept as
// "dusktown.log.1" (the last) to "dusktown.log.<kKeptRuns>", older ones are dropped.
#include <string>

namespace dusk {

class LogFile {
public:
    static constexpr const char* kFileName = "dusktown.log";
    /// How many earlier runs' logs are kept beside the current one.
    static constexpr int kKeptRuns = 4;

    /// The folder the log file goes in without --data-dir; empty when neither variable
    /// gives one.
    static std::string StateFolder();
    /// Rotates the earlier logs in `folder` and opens a fresh file there as a Log sink;
    /// returns its path, or empty (and a log line) on failure.
    static std::string Open(const std::string& folder);
};

}  // namespace dusk
