/*
 * Builds the reward menu from a configured list, either by cycling the default entries at wave 0
 * or by adding weighted draws to them and shuffling. The offers point into the caller's reward
 * list, so it must outlive them and not reallocate meanwhile.
 */
#include "game/Data/VictoryOffers.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace dusk::game {

bool VictoryOffers::IsUpgradeLine(const std::string& id) {
    for (const char* line :
         {"tower_range", "tower_hp", "wall_hp", "workers", "worker_speed", "worker_capacity"})
        if (id == line) return true;
    return false;
}

std::vector<VictoryOffer> VictoryOffers::Compose(const std::vector<VictoryRewards>& rewards,
                                                 int highestWave, const UpgradeOpen& upgradeOpen,
                                                 RandomGenerator& random) {
    std::vector<VictoryOffer> offers;
    std::vector<const VictoryRewards*> always;
    for (const VictoryRewards& r : rewards)
        if (r.defaultAdded) always.push_back(&r);

    if (highestWave == 0) {
        if (always.empty()) {
            Log::Warning("Victory", "no reward is always offered; the first wave offers nothing");
            return offers;
        }
        // Two defaults A and B give A, B, A; with at least one default, index 1 below exists.
        for (size_t i = 0; offers.size() < kOffers; ++i)
            offers.push_back({always[i % always.size()], false, false});
        offers[1].preselected = true;
        offers[1].shown = true;
        return offers;
    }

    // Not capped: four defaults yield four offers and no draw.
    for (const VictoryRewards* r : always) offers.push_back({r, true, true});
    auto offered = [&offers](const VictoryRewards* r) {
        return std::any_of(offers.begin(), offers.end(),
                           [r](const VictoryOffer& o) { return o.reward == r; });
    };
    while (offers.size() < kOffers) {
        // Rebuilt for every draw, since an entry just taken may drop out and change the total.
        std::vector<const VictoryRewards*> pool;
        double total = 0;
        for (const VictoryRewards& r : rewards) {
            // The negated test also rejects a NaN chance.
            if (!(r.chance > 0.0f) || (offered(&r) && !r.duplicate)) continue;
            const std::string id = r.id.value_or("");
            if (IsUpgradeLine(id) && !(upgradeOpen && upgradeOpen(id))) continue;
            pool.push_back(&r);
            total += r.chance;
        }
        // The composition would never end otherwise.
        if (pool.empty()) {
            Log::Warning("Victory", "only {} rewards can be offered", offers.size());
            break;
        }
        // With chances 1 and 3, a random 0.5 gives x = 2; subtracting leaves 1, then -2, so the
        // second is drawn.
        double x = random.NextDouble() * total;
        // Fallback for when rounding leaves x at zero or above after the last subtraction.
        const VictoryRewards* drawn = pool.back();
        for (const VictoryRewards* r : pool) {
            x -= r->chance;
            if (x < 0) {
                drawn = r;
                break;
            }
        }
        offers.push_back({drawn, false, true});
    }
    // Fisher-Yates shuffle from the end; whole offers move, so preselection stays with its reward.
    for (size_t i = offers.size(); i > 1; --i)
        std::swap(offers[i - 1], offers[static_cast<size_t>(random.Next(0, static_cast<int>(i)))]);
    return offers;
}

}  // namespace dusk::game
