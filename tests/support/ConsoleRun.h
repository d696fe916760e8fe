#pragma once
// The game's console from outside: the real program started on a script read from
// standard input (`--script -`), its data, state and HOME in a temp folder of the
// test's own, each answer line read back as JSON.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ProcessRunner.h"

namespace dusk::test {

/// How one start of the program differs from a plain headless one.
struct ConsoleOptions {
    std::string player;         ///< the run's HOME, under the home; "" is the home itself
    std::string data = "data";  ///< subfolder of the player's folder passed as --data-dir
    int seed = 3;
    std::vector<std::string> args{"--headless"};  ///< beside --data-dir, --seed, --script -
    std::vector<std::string> wrapper;             ///< before the program, e.g. xvfb-run
    std::map<std::string, std::string> env;       ///< adds to or replaces the player's
};

class ConsoleRun {
public:
    /// `binary` is the program; the home is a fresh temp folder named from `prefix`.
    ConsoleRun(std::string binary, const std::string& prefix);
    /// Removes the home with all the runs left in it.
    ~ConsoleRun();
    ConsoleRun(const ConsoleRun&) = delete;
    ConsoleRun& operator=(const ConsoleRun&) = delete;

    const std::string& Home() const { return _home; }

    /// The program with `args` and nothing else, the home as its HOME and state.
    ProcessResult Run(std::vector<std::string> args, const std::string& input = {},
                      std::map<std::string, std::string> env = {}) const;
    /// `script` through `--script -` as `options` say; the whole result.
    ProcessResult Start(const std::string& script, const ConsoleOptions& options = {}) const;
    /// As Start; the run must end with 0, its answers are returned.
    std::vector<nlohmann::json> Script(const std::string& script,
                                       const ConsoleOptions& options = {}) const;
    /// As Script; every answer must also be `"ok": true`.
    std::vector<nlohmann::json> OkScript(const std::string& script,
                                         const ConsoleOptions& options = {}) const;

private:
    std::string _binary;
    std::string _home;
};

/// One command of a script and the picture it leaves when the run is watched.
struct ScriptStep {
    std::string command;
    std::string shot;  ///< empty: no screenshot after it
};

/// The steps as a script; with `shotsDir` set, a screenshot into it after each marked step.
std::string StepScript(const std::vector<ScriptStep>& steps, const char* shotsDir);

/// Each line of `out` as JSON; a line that is not a JSON object fails the test.
std::vector<nlohmann::json> Answers(const std::string& out);

/// The `nth` answer (from 0) to `cmd`; a missing one fails the test and reads as null.
const nlohmann::json& Answer(const std::vector<nlohmann::json>& lines, const std::string& cmd,
                             int nth = 0);

/// Fails the test for every answer that is not `"ok": true`.
void ExpectEveryAnswerOk(const std::vector<nlohmann::json>& lines);

}  // namespace dusk::test
