#pragma once
// The sound manager's authored records: one clip played by id, and a group of
// clips played in turn. Both name their clips by the clip library's ids and
// hold the clips once found, so a table can be written before any clip is made.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace dusk::game {

/// One clip under a sound id.
struct Sound {
    std::string id;
    /// The clip library's id of the clip; empty = the same as `id`.
    std::string clipId;
    /// The clip, once found in the library (or set by hand).
    AudioClipPtr clip;
    float volume = 1.0f;
};

/// A group of clips played in turn under one sound id.
struct Sounds {
    std::string id;
    /// The clip library's id of the group (its variants); empty = the same as `id`.
    std::string clipId;
    /// The clips, once found in the library (or set by hand); an entry may be null.
    std::vector<AudioClipPtr> clips;
    float volume = 1.0f;
    /// The next clip to play.
    int index = 0;
};

}  // namespace dusk::game
