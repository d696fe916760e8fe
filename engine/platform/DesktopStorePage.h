#pragma once
// Opens a store address with xdg-open when it is installed. The address is one
// argument of the child process, never passed through a shell, and the child is
// not waited for (finished children are reaped on later calls).
#include <string>
#include <vector>

#include "engine/platform/StorePage.h"

namespace dusk {

class DesktopStorePage : public StorePage {
public:
    /// `opener` is the program to run (looked up on PATH).
    explicit DesktopStorePage(std::string opener = "xdg-open") : _opener(std::move(opener)) {}
    ~DesktopStorePage() override;
    bool Open(const std::string& url) override;

private:
    void Reap();

    std::string _opener;
    std::vector<int> _children;
};

}  // namespace dusk
