/*
 * Builds the zero record by overriding the members whose initializer is nonzero; a new nonzero
 * default needs a line here.
 */
#include "game/Data/SaveData.h"

namespace dusk::game {

SaveData SaveData::Zeroed() {
    SaveData zero;
    zero.initV2 = false;
    zero.bolts = 0.0f;
    zero.performance = 0;
    zero.allowMusic = false;
    zero.allowSound = false;
    zero.showRange = false;
    zero.speedBoost = 0;
    zero.minTowerLevel = 0;
    return zero;
}

}  // namespace dusk::game
