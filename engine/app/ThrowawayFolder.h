#pragma once
// A data folder for a run that must leave the player's alone (--cap-load): a fresh
// folder under the system's temp folder, removed with everything in it when the
// ThrowawayFolder goes, unless the run left screenshots there (they are the
// player's: the folder stays, and the log says where).
#include <string>

namespace dusk {

class ThrowawayFolder {
public:
    /// Makes temp/"<prefix>-XXXXXX" (a name no other run has). Path() is empty, and
    /// the reason logged, when it cannot be made.
    explicit ThrowawayFolder(const std::string& prefix);
    ~ThrowawayFolder();
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

    /// Absolute path, without a trailing separator; empty when it could not be made.
    const std::string& Path() const { return _path; }

private:
    std::string _path;
};

}  // namespace dusk
