#pragma once
// Tuning of the rewarded-ad teaser and of interstitial ads.
#include <optional>
#include <vector>

namespace dusk::game {

struct AdsSettingsData {
    float minTimer = 0;                              ///< shortest wait before a teaser, seconds
    float maxTimer = 0;                              ///< longest wait before a teaser, seconds
    float adTimer = 0;                               ///< how long a teaser stays, seconds
    float coinChance = 0;                            ///< weight of a bone reward
    std::optional<std::vector<int>> coinRewards;     ///< bone amounts to draw from
    float boltChance = 0;                            ///< weight of a bolt reward
    std::optional<std::vector<int>> boltRewards;     ///< bolt amounts to draw from
    float civilianChance = 0;                        ///< weight of a farmer reward
    std::optional<std::vector<int>> civilianReward;  ///< farmer counts to draw from
    float libraryCooldown = 60;                      ///< seconds between library ad rewards
    bool interstitialsEnabled = true;
    int interstitialsWaveStart = 3;     ///< first highest wave that may show an interstitial
    int interstitialsWaveStep = 3;      ///< waves between interstitials
    int interstitialsRewardedSkip = 3;  ///< waves without interstitials after a rewarded ad
    int startAdsAfterWave = 1;          ///< teasers appear from this highest wave on

    /// Lists every document key with its field, in declaration order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("min_timer", self.minTimer);
        visit("max_timer", self.maxTimer);
        visit("ad_timer", self.adTimer);
        visit("coin_chance", self.coinChance);
        visit("coin_rewards", self.coinRewards);
        visit("bolt_chance", self.boltChance);
        visit("bolt_rewards", self.boltRewards);
        visit("civilian_chance", self.civilianChance);
        visit("civilian_reward", self.civilianReward);
        visit("library_cooldown", self.libraryCooldown);
        visit("interstitials_enabled", self.interstitialsEnabled);
        visit("interstitials_wave_start", self.interstitialsWaveStart);
        visit("interstitials_wave_step", self.interstitialsWaveStep);
        visit("interstitials_rewarded_skip", self.interstitialsRewardedSkip);
        visit("start_ads_after_wave", self.startAdsAfterWave);
    }
};

}  // namespace dusk::game
