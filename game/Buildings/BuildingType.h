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

/// The enumerator's name, as the console, the analytics and the debug dump write it.
constexpr const char* BuildingTypeName(BuildingType type) {
    switch (type) {
        case BuildingType::Tower:
            return "Tower";
        case BuildingType::Hut:
            return "Hut";
        case BuildingType::Wall:
            return "Wall";
        case BuildingType::None:
            break;
    }
    return "None";
}

}  // namespace dusk::game
