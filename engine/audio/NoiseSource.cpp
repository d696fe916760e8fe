/*
 * Maps a colour name to its enum value by exact, case-sensitive match, leaving `out` untouched
 * when it fails.
 */
#include "engine/audio/NoiseSource.h"

namespace dusk {

bool ParseNoiseColor(const std::string& name, NoiseColor& out) {
    if (name == "white")
        out = NoiseColor::White;
    else if (name == "pink")
        out = NoiseColor::Pink;
    else if (name == "brown")
        out = NoiseColor::Brown;
    else
        return false;
    return true;
}

}  // namespace dusk
