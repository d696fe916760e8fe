#pragma once
#include <cstdint>

namespace dusk::game {

/// Life of a building; saved as its 32-bit value.
enum class BuildingState : std::int32_t {
    Building = 0,  ///< under construction
    Active = 1,
    Destroyed = 2,
};

}  // namespace dusk::game
