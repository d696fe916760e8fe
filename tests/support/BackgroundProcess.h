#pragma once
// A program running beside the test: its standard input and output are pipes
// the test writes and reads line by line (with time limits), its standard error
// goes to a file. The destructor kills a process that is still running, so a
// failing test never leaves one behind.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dusk::test {

class BackgroundProcess {
public:
    /// Starts `args[0]` (a path) with `args`; `env` adds to or replaces this process's
    /// environment. Running() is false when it could not be started.
    BackgroundProcess(const std::vector<std::string>& args, const std::string& stderrPath,
                      const std::map<std::string, std::string>& env = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    bool Running() const { return _pid > 0; }
    /// Writes `line` and a newline to its standard input; false when it cannot take it.
    bool WriteLine(const std::string& line);
    /// The next line of its standard output, or nothing after `seconds` or at its end.
    std::optional<std::string> ReadLine(double seconds);
    /// Closes its standard input (the end of a console script).
    void CloseInput();
    void Signal(int signal);
    /// Its exit code once it ends within `seconds`; -1 when it did not or died of a signal.
    int Wait(double seconds);

private:
    pid_t _pid = -1;
    int _in = -1;
    int _out = -1;
    std::string _buffer;
};

}  // namespace dusk::test
