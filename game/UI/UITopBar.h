#pragma once
// The top bar: the population count (red with a tooltip when the huts hold
// fewer than live in town), the daily-reward and tower-level buttons that
// unlock with the highest wave, and the settings button.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Button;
class GameObject;
class Label;
}  // namespace dusk

namespace dusk::game {

class UITopBar : public Component {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "TopBar";
    Ref<GameObject> rewardObject;
    Ref<GameObject> rewardDisabled;
    Ref<Button> buttonReward;
    Ref<Label> textUnlockReward;
    Ref<GameObject> dailyNotification;
    Ref<GameObject> towerLevelStartDisabled;
    Ref<Button> buttonTowerLevelStart;
    Ref<Label> textWorkers;
    Ref<GameObject> workersTooltip;

    /// "farmers/capacity", capacity = min(hut capacity, the population limit).
    void UpdateWorkersCount();
    /// Which of the reward and tower-level buttons are available now.
    void CheckMenus();
    void DailyNotification(bool available);

    void OpenRewards();
    void OpenTowerLevelUp();
    void OpenSettings();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void CheckMenusLater();
    Routine CheckMenusNextFrame();
    Routine UpdateWorkersLater();
};

}  // namespace dusk::game
