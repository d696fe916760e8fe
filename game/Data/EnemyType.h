#pragma once
// The kind of an enemy template: selects its attack sound and its variant
// behaviour (the jet man shoots, the truck rams).
#include <cstdint>

namespace dusk::game {

enum class EnemyType : std::int32_t {
    Basic = 0,
    Meatball = 1,
    Punk = 2,
    JetMan = 3,
    Pyroman = 4,
    Truck = 5,
};

/// Number of enemy kinds; valid values are 0 .. EnemyTypeCount - 1.
inline constexpr int EnemyTypeCount = 6;

}  // namespace dusk::game
