#pragma once
// One pending spawn of a wave: which zombie kind, and the compass angle it
// comes from (0 = above the town, 90 = to its right).
#include <cstdint>

namespace dusk::game {

struct EnemySpawn {
    std::int32_t enemyId = 0;
    float angle = 0;

    bool operator==(const EnemySpawn&) const = default;
};

}  // namespace dusk::game
