#pragma once
// The registry through which any part reaches a popup, the pointer-over-interface
// test every map input makes first, and the queue through which chosen rewards
// are granted and announced one at a time. Popups register themselves (or are
// registered by the scene) under the names below; asking for a popup nobody
// registered is a logged no-op.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Managers/RewardData.h"
#include "game/Managers/RewardItem.h"

namespace dusk::game {

class PopupManager : public Component {
public:
    static inline Ref<PopupManager> Instance;

    static constexpr const char* kSettings = "settingsPopup";
    static constexpr const char* kPowerUps = "powerupsPopup";
    static constexpr const char* kTroops = "troopsPopup";
    static constexpr const char* kTowers = "towersPopup";
    static constexpr const char* kTasks = "tasksPopup";
    static constexpr const char* kUpgradeCentral = "upgradeCentralPopup";
    static constexpr const char* kDailyReward = "dailyRewardPopup";
    static constexpr const char* kReward = "rewardPopup";
    static constexpr const char* kDeleteBuilding = "deleteBuildingPopup";
    static constexpr const char* kTowerLevelStart = "towerLevelStartPopup";
    static constexpr const char* kFeedback = "feedbackPopup";
    static constexpr const char* kRewardMenu = "rewardMenuPopup";

    /// How the registry drives one popup without knowing its class.
    struct Entry {
        std::string name;
        Ref<Component> popup;
        std::function<void()> show;
        std::function<bool()> isOpen;
    };

    /// The rewards waiting to be granted (the reward menu replaces it as a whole).
    std::vector<RewardItem> rewards;

    /// True when an interface element lies under the pointer (mouse or first finger).
    static bool IsPointerOverUIObject();

    /// Registers (or replaces) the popup called `name`.
    void Register(std::string name, Component& popup, std::function<void()> show,
                  std::function<bool()> isOpen);
    /// Shows the popup `name`; false (and a log line) when none is registered.
    bool Show(std::string_view name);
    bool IsOpen(std::string_view name) const;
    /// Names of the open popups, in registration order.
    std::vector<std::string> OpenPopups() const;
    /// The announcement window: shows one reward. Registered by the reward popup.
    void SetAnnouncer(Component& owner, std::function<void(const RewardData&)> announce);

    /// Grants every item of `rewards` not granted yet, announcing each as it goes.
    void GiveRewards();
    /// One frame from now, GiveRewards (the announcement that asked has hidden by then).
    void GiveNextReward();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    const Entry* Find(std::string_view name) const;
    /// Grants one item; false when it announced something (the rest wait for its close).
    bool Grant(RewardItem& item);
    void Announce(const RewardData& data);
    Routine NextRewardLater();

    std::vector<Entry> _entries;
    Ref<Component> _announcer;
    std::function<void(const RewardData&)> _announce;
};

}  // namespace dusk::game
