#pragma once
#include <cstdint>

namespace dusk::game {

/// Life of a building; saved as its 32-bit value.
enum class BuildingState : std::int32_t {
    Building = 0,  ///< under construction
    Active = 1,
    Destroyed = 2,
};

/// The enumerator's name, as the console reports it.
constexpr const char* BuildingStateName(BuildingState state) {
    switch (state) {
        case BuildingState::Building:
            return "Building";
        case BuildingState::Active:
            return "Active";
        case BuildingState::Destroyed:
            return "Destroyed";
    }
    return "Building";
}

}  // namespace dusk::game
