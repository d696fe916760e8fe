/*
 * Turns a list of configured rewards into the items the wave reward menu offers. Compose takes one
 * of two paths by highest wave and uses Drawable to filter its weighted draws, while ItemFrom
 * converts each chosen entry. Default entries skip the Drawable test on both paths. All randomness
 * comes from the generator passed in, so the same list, wave and generator state give the same
 * offers as long as the upgrade levels match.
 */
#include "game/UI/RewardOffers.h"

#include <algorithm>

#include "game/Data/UpgradeData.h"
#include "game/Extensions/WeightedChanceExecutor.h"
#include "game/Managers/PopupManager.h"
#include "game/Managers/UpgradeManager.h"

namespace dusk::game {

RewardItem RewardOffers::ItemFrom(const VictoryRewards& entry) {
    RewardItem item;
    item.id = entry.id.value_or("");
    item.amount = entry.amount;
    item.title = entry.title.value_or("");
    item.badge = entry.badge.value_or("{0}");
    item.defaultSelected = entry.defaultAdded;
    item.v = entry;
    return item;
}

// Without an UpgradeManager no upgrade line can be drawn; other rewards need just an id and a
// positive chance.
bool RewardOffers::Drawable(const VictoryRewards& entry) {
    if (entry.chance <= 0 || !entry.id) return false;
    if (!PopupManager::IsUpgradeReward(*entry.id)) return true;
    UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    UpgradeData* line = upgrades ? upgrades->GetUpgrade(*entry.id) : nullptr;
    return line && !line->IsMax();
}

std::vector<RewardItem> RewardOffers::Compose(const std::vector<VictoryRewards>& list,
                                              int highestWave, RandomGenerator& random) {
    std::vector<RewardItem> offers;
    const bool anyDefault = std::any_of(list.begin(), list.end(),
                                        [](const VictoryRewards& e) { return e.defaultAdded; });
    if (highestWave == 0) {
        // Passes over the list repeat until three offers exist: defaults A and B give A, B, A.
        // Without anyDefault a list with no defaults would loop forever.
        while (anyDefault && static_cast<int>(offers.size()) < kCount)
            for (const VictoryRewards& e : list)
                if (e.defaultAdded && static_cast<int>(offers.size()) < kCount)
                    offers.push_back(ItemFrom(e));
        return offers;
    }
    // Entries are remembered by their address in `list`, so two equal entries still count as
    // separate ones.
    std::vector<const VictoryRewards*> offered;
    for (const VictoryRewards& e : list)
        if (e.defaultAdded) {
            offers.push_back(ItemFrom(e));
            offered.push_back(&e);
        }
    while (static_cast<int>(offers.size()) < kCount) {
        std::vector<const VictoryRewards*> pool;
        std::vector<WeightedChanceParam> weights;
        for (const VictoryRewards& e : list) {
            const bool taken = std::find(offered.begin(), offered.end(), &e) != offered.end();
            if ((taken && !e.duplicate) || !Drawable(e)) continue;
            // pool and weights grow together, so the picked index fits both.
            pool.push_back(&e);
            weights.push_back({nullptr, e.chance});
        }
        if (pool.empty()) break;  // too few drawable entries: fewer offers, never a hang
        const int pick = WeightedChanceExecutor(weights, 1u).Choose(random.NextDouble());
        if (pick < 0) break;
        offers.push_back(ItemFrom(*pool[pick]));
        offered.push_back(pool[pick]);
    }
    const int count = static_cast<int>(offers.size());
    // Each place swaps with itself or a later one, so Next's upper bound must be exclusive.
    for (int i = 0; i < count; ++i) std::swap(offers[i], offers[random.Next(i, count)]);
    return offers;
}

}  // namespace dusk::game
