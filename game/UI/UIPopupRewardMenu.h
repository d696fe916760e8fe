#pragma once
// The menu that closes every game: won or lost, the farmers gained and lost,
// and three reward cards of which the player picks one. Claiming grants the
// pick through the popup manager's queue when the run earned it (a modifier
// above 1); otherwise only a watched ad grants it. Then the wave manager gets
// control back and the town is rebuilt. A claim happens once per showing.
#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "game/Managers/RewardItem.h"
#include "game/UI/UIPopup.h"

namespace dusk {
class Button;
class GameObject;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIRewardCell;

class UIPopupRewardMenu : public UIPopup {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "RewardMenuPopup";
    /// The rewarded ad the doubling offer needs; both empty until ads exist.
    struct AdSeam {
        std::function<bool()> available;
        /// Shows the ad; the ad part calls OnWatchedAd once it was watched.
        std::function<void()> show;
    };

    Ref<Button> btnClaim;
    Ref<Label> textClaim;
    Ref<Label> textContinue;
    Ref<Button> btnClaimAd;
    Ref<Label> textDoubleAd;
    Ref<Label> textClaimAd;
    Ref<GameObject> bannerWin;
    Ref<GameObject> bannerLose;
    Ref<Label> textBannerLose;
    Ref<GameObject> rewardTitle;
    Ref<Label> farmersLostText;
    Ref<Label> farmersGainedText;
    std::array<Ref<UIRewardCell>, 3> rewardCells;
    /// Set in the scene: the ad button is never offered.
    bool interstitial = false;
    AdSeam ads;

    /// Makes the menu's tree under `root` (hidden) and adds the component.
    static UIPopupRewardMenu& Build(GameObject& root);

    /// The end-of-game menu.
    void Setup(float rewardModifier, int civiliansGained, int civiliansLost, bool victory);
    /// The wave-victory menu with the configured victory offers.
    void Setup();

    /// A tap on a card.
    void Select(UIRewardCell& cell);
    /// The claim button: grants once when the run earned it, then continues.
    void Claim();
    /// The ad button.
    void WatchAd();
    /// The rewarded ad was watched: grants the pick (doubled when the run earned it).
    void OnWatchedAd();
    void CheckAvailableAD();

    UIRewardCell* ActiveCell() const { return _activeCell.Get(); }
    bool DoubleReward() const { return _doubleReward; }
    bool Claimed() const { return _claimed; }

    void Describe(nlohmann::json& out) const override;

protected:
    void RefreshTexts() override;

private:
    void GiveRewards(bool doubled);
    void Continue();
    /// Cells past `shown`'s end are shown when they have an item.
    void ShowCells(const std::vector<RewardItem>& items, const std::vector<bool>& shown);
    void UpdateLabels();

    Ref<UIRewardCell> _activeCell;
    bool _doubleReward = false;
    bool _claimed = false;
    int _savedFarmers = 0;
    bool _victory = false;
};

}  // namespace dusk::game
