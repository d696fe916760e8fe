#pragma once
// Runs a program to its end with a given standard input and collects its exit
// status, standard output and standard error (through files, so no pipe fills up).
#include <map>
#include <string>
#include <vector>

namespace dusk::test {

struct ProcessResult {
    int exitCode = -1;  ///< -1 when it could not start or was killed by a signal
    std::string out;
    std::string err;
};

/// `args[0]` is the program (a path, or a name looked up on PATH); `env` adds to or
/// replaces variables of this process's environment. A program still running after
/// `timeoutSeconds` is killed (exit code -1), so a hang fails the test, not the machine.
ProcessResult RunProcess(const std::vector<std::string>& args, const std::string& input = {},
                         const std::map<std::string, std::string>& env = {},
                         double timeoutSeconds = 90);

/// Whether `program` can be found on PATH.
bool OnPath(const std::string& program);

/// A fresh, empty folder under the system's temporary folder; removed by the caller.
std::string MakeTempFolder(const std::string& prefix);

}  // namespace dusk::test
