/*
 * Launches the opener program with the address as its sole argument and keeps the child's pid,
 * which Reap polls at each Open and at destruction.
 */
#include "engine/platform/DesktopStorePage.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace dusk {

DesktopStorePage::~DesktopStorePage() {
    Reap();
}

void DesktopStorePage::Reap() {
    // WNOHANG makes waitpid return 0 while the child runs; a finished child (its pid) or an error
    // (-1) drops out of the list.
    std::erase_if(_children, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopStorePage::Open(const std::string& url) {
    Reap();
    Log::Info("Store", "store page: {}", url);
    std::string program = _opener;
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Info("Store", "{} is not available ({}); open the page by hand", program,
                  std::strerror(error));
        return false;
    }
    _children.push_back(pid);
    return true;
}

}  // namespace dusk
