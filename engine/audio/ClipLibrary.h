#pragma once
// Audio clips by id. A clip is made the first time it is asked for, from the
// definition "<folder>/<id>.json" (a sound effect, or music with "type": "music"),
// and kept for the library's life. A missing or broken definition logs one line
// and reads as no clip from then on.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace dusk {

class ClipLibrary {
public:
    /// `folder` holds the definitions (assets/sounds); empty = only clips added by Add.
    explicit ClipLibrary(std::string folder = {});

    /// The clip of that id, or nullptr when there is none.
    AudioClipPtr Get(const std::string& id);
    /// Registers (or replaces) a ready clip under `id`.
    void Add(const std::string& id, AudioClipPtr clip);
    /// Ids of the definitions in the folder, sorted.
    std::vector<std::string> DefinitionIds() const;
    const std::string& Folder() const { return _folder; }

    /// Renders a definition by its "type" ("sfx", the default, or "music");
    /// nullptr with the reason in `error` when it cannot.
    static AudioClipPtr Render(const nlohmann::json& definition, const std::string& name,
                               std::string& error);

private:
    std::string _folder;
    std::map<std::string, AudioClipPtr, std::less<>> _clips;  // nullptr = known to be missing
};

}  // namespace dusk
