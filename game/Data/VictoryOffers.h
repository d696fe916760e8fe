#pragma once
// How the wave reward menu composes its three offers from the configuration's
// victory rewards. At the first wave: the always-offered entries, repeated in
// list order up to three, only the middle one shown and preselected. Later: every
// always-offered entry (preselected), topped up to three by weighted draws among
// the entries that may still be offered, then shuffled, all shown.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/Data/Victory.h"

namespace dusk::game {

struct VictoryOffer {
    const VictoryRewards* reward = nullptr;
    bool preselected = false;
    bool shown = true;
};

class VictoryOffers {
public:
    static constexpr int kOffers = 3;

    /// Whether an upgrade line can still grow (exists and is below its top level).
    using UpgradeOpen = std::function<bool(const std::string& upgradeId)>;

    /// The offers for a player whose highest wave is `highestWave`. Draws and the shuffle
    /// use `random`. Fewer than three when the list cannot give more (logged once a call):
    /// no always-offered entry at the first wave, or nothing left to draw later.
    static std::vector<VictoryOffer> Compose(const std::vector<VictoryRewards>& rewards,
                                             int highestWave, const UpgradeOpen& upgradeOpen,
                                             RandomGenerator& random);
    /// The reward ids that name upgrade lines.
    static bool IsUpgradeLine(const std::string& id);
};

}  // namespace dusk::game
