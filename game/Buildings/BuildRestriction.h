#pragma once
#include <cstdint>

namespace dusk::game {

/// The only kind of building a spot accepts; None accepts any.
enum class BuildRestriction : std::int32_t {
    None = 0,
    Hut = 1,
    Tower = 2,
    Wall = 3,
};

/// The enumerator's name, as the console reports it.
constexpr const char* BuildRestrictionName(BuildRestriction r) {
    switch (r) {
        case BuildRestriction::None:
            return "None";
        case BuildRestriction::Hut:
            return "Hut";
        case BuildRestriction::Tower:
            return "Tower";
        case BuildRestriction::Wall:
            return "Wall";
    }
    return "None";
}

}  // namespace dusk::game
