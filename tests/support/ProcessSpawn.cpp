/*
 * Builds the null-terminated pointer arrays for a spawn call from strings the object owns, and
 * polls a child process until it ends or a deadline passes.
 */
#include "tests/support/ProcessSpawn.h"

#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace dusk::test {

SpawnCommand::SpawnCommand(const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env)
    : _args(args) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        if (size_t eq = kv.find('='); eq != std::string::npos)
            vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) vars[k] = v;
    for (const auto& [k, v] : vars) _env.push_back(k + "=" + v);
    // Pointers are taken only once _env is complete, since a later push_back could move the
    // strings and leave them dangling.
    for (std::string& s : _env) _envp.push_back(s.data());
    _envp.push_back(nullptr);
    for (std::string& s : _args) _argv.push_back(s.data());
    _argv.push_back(nullptr);
}

std::optional<int> WaitForExit(pid_t pid, double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    for (;;) {
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs. Checking before the deadline means
        // a limit of 0 still collects a child that has already ended.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace dusk::test
