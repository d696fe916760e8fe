#pragma once
#include <cstdint>

namespace dusk::game {

/// Kind of a building; saved as its 32-bit value.
enum class BuildingType : std::int32_t {
    None = 0,
    Tower = 1,
    Hut = 2,
    Wall = 3,
};

}  // namespace dusk::game
