#pragma once
// What a zombie looks for, in the order of its template's preference list.
#include <cstdint>

namespace dusk::game {

enum class TargetPriority : std::int32_t {
    None = 0,
    Farmer = 1,
    Building = 2,
    Wall = 3,
    Tower = 4,
    Hut = 5,
};

/// One entry of a template's preference list.
struct EnemyTarget {
    TargetPriority priority = TargetPriority::None;
    /// A target found through this entry may be chased at catching speed.
    bool chasable = false;
};

}  // namespace dusk::game
