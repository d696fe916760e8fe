#pragma once
// What the tests' process helpers share: the argument and environment arrays
// posix_spawn takes, and waiting for a child with a time limit. Running a
// program to its end (ProcessRunner) and talking to one that runs beside the
// test (BackgroundProcess) are built on these.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dusk::test {

class SpawnCommand {
public:
    /// `args[0]` is the program; the environment is this process's with `env` added
    /// or replaced.
    SpawnCommand(const std::vector<std::string>& args,
                 const std::map<std::string, std::string>& env);
    SpawnCommand(const SpawnCommand&) = delete;
    SpawnCommand& operator=(const SpawnCommand&) = delete;

    /// Null-terminated; valid while this object lives.
    char* const* Argv() const { return _argv.data(); }
    char* const* Envp() const { return _envp.data(); }

private:
    std::vector<std::string> _args, _env;
    std::vector<char*> _argv, _envp;
};

/// Waits at most `seconds` for `pid` to end: its exit code, -1 when a signal ended it,
/// nothing while it still runs.
std::optional<int> WaitForExit(pid_t pid, double seconds);

}  // namespace dusk::test
