#pragma once
// The dusktown-backend program: options, configuration, store, server and
// signals put together. apps/dusktown-backend/main.cpp only calls Run().
#include <iosfwd>
#include <string>
#include <vector>

namespace dusk::backend {

class BackendApp {
public:
    /// Exit codes: 0 after a clean stop (or --help, --version), 1 when the configuration,
    /// the database or the port cannot be had, 2 on a bad command line.
    static int Run(int argc, char** argv);
    /// The same with the arguments after the program name and explicit streams: `out` gets
    /// --help, --version and the "listening on" line, `err` every message.
    static int Run(const std::vector<std::string>& args, const std::string& executable,
                   std::ostream& out, std::ostream& err);
};

}  // namespace dusk::backend
