#pragma once
// The three offers of the wave reward menu, composed from the configuration's
// victory list: before any wave was reached, the default entries (repeated in
// list order) of which only the middle one is shown; later, every default entry
// and then weighted draws among the rest, shuffled. A list that cannot make
// three gives what it can.
#include <vector>

#include "engine/core/Random.h"
#include "game/Data/Victory.h"
#include "game/Managers/RewardItem.h"

namespace dusk::game {

class RewardOffers {
public:
    static constexpr int kCount = 3;

    /// The offers for `highestWave`; draws and the shuffle come from `random`.
    static std::vector<RewardItem> Compose(const std::vector<VictoryRewards>& list, int highestWave,
                                           RandomGenerator& random);
    /// An entry may be drawn: a positive chance and, for an upgrade line, one that
    /// exists and is below its top.
    static bool Drawable(const VictoryRewards& entry);
    static RewardItem ItemFrom(const VictoryRewards& entry);
};

}  // namespace dusk::game
