#include "game/Data/EnemyData.h"

#include <cmath>

#include "engine/core/Log.h"

namespace dusk::game {

EnemyStats EnemyData::Scale(int wave, bool experiment, bool includeBase) const {
    // Evaluated left to right in float, as the balancing tables were computed.
    const float w = static_cast<float>(wave);
    EnemyStats stats;
    if (experiment && includeBase) {
        stats.attackDamage = attackDamage + rate * w * attackDamage;
        stats.health = health + rate * w * health;
    } else if (experiment) {
        stats.attackDamage = attackDamage + rate * w;
        stats.health = health + rate * w;
    } else {
        stats.attackDamage = attackDamage;
        stats.health = health + rate * w;
    }
    // A health of 0 or less would make a zombie that cannot die and a bar of NaN.
    if (!(stats.health >= 1.0f)) {
        static int loggedId = -1;
        if (loggedId != id) {
            loggedId = id;
            Log::Warning("Enemy", "enemy {} scales to health {} at wave {}; using 1", id,
                         stats.health, wave);
        }
        stats.health = 1.0f;
    }
    if (!std::isfinite(stats.attackDamage)) stats.attackDamage = 0.0f;
    return stats;
}

}  // namespace dusk::game
