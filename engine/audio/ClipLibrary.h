#pragma once
// Audio clips by id. A clip is made the first time it is asked for, from the
// definition "<folder>/<id>.json" (a sound effect, or music with "type": "music"),
// and kept for the library's life. A definition with "variants" makes several
// clips, "<id>#1", "<id>#2"..., for sounds played in turn. A missing or broken
// definition logs one line and reads as no clip from then on.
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

    /// The clip of that id (the first variant), or of "<id>#<n>" the n-th variant
    /// (from 1); nullptr when there is none.
    AudioClipPtr Get(const std::string& id);
    /// Every variant of the definition `id` in order (one clip for a plain
    /// definition); empty when there is none.
    const std::vector<AudioClipPtr>& Variants(const std::string& id);
    /// Registers (or replaces) a ready clip under `id`.
    void Add(const std::string& id, AudioClipPtr clip);
    /// Ids of the definitions in the folder, sorted.
    std::vector<std::string> DefinitionIds() const;
    const std::string& Folder() const { return _folder; }

    /// Renders a definition by its "type" ("sfx", the default, or "music");
    /// nullptr with the reason in `error` when it cannot.
    static AudioClipPtr Render(const nlohmann::json& definition, const std::string& name,
                               std::string& error);
    /// The definitions a file stands for: itself, or without "variants" one copy per
    /// variant with that variant's keys merged over it (a JSON merge patch).
    static std::vector<nlohmann::json> ExpandVariants(const nlohmann::json& definition);

private:
    std::vector<AudioClipPtr> Load(const std::string& id) const;

    std::string _folder;
    std::map<std::string, std::vector<AudioClipPtr>, std::less<>> _clips;  // empty = missing
};

}  // namespace dusk
