#pragma once
// Audio clips by id. A clip is made the first time it is asked for, from the
// definition "<folder>/<id>.json" (a sound effect, or music with "type": "music"),
// and kept for the library's life. A definition with "variants" makes several
// clips, "<id>#1", "<id>#2"..., for sounds played in turn. A missing or broken
// definition logs one line and reads as no clip from then on. Rendering every
// sound takes a few hundred milliseconds, so Preload makes them on a worker
// thread while the game starts.
#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace dusk {

class ClipLibrary {
public:
    /// `folder` holds the definitions (assets/sounds); empty = only clips added by Add.
    explicit ClipLibrary(std::string folder = {});
    /// Stops a running preload (after the clip it is making) and waits for it.
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    /// Starts making every definition of the folder on a worker thread, so clips are
    /// ready before they are first asked for; a clip asked for sooner is made on the
    /// spot. Call once, from the thread that uses the library; later calls do nothing.
    void Preload();
    /// Blocks until a started preload has made every clip (tests, benchmarks).
    void WaitForPreload();
    /// True while a running preload has not yet made the definition of `id` (or of
    /// "<id>#<n>"), so Get would make it on the spot (an id without a definition stays
    /// pending until the preload ends); never blocks or makes anything.
    bool IsPending(const std::string& id);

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
    /// The entry of `id`, made now unless it is already there; the reference stays valid.
    const std::vector<AudioClipPtr>& Entry(const std::string& id);

    std::string _folder;
    std::mutex _mutex;  // guards _clips against the preload thread
    std::map<std::string, std::vector<AudioClipPtr>, std::less<>> _clips;  // empty = missing
    std::atomic<bool> _preloading{false};
    std::jthread _preload;
};

}  // namespace dusk
