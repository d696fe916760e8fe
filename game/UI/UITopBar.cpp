/*
 * Keeps the population text and the reward and tower-level buttons in step with the game. Events
 * drive it: worker and building changes recount the population at once, while tutorial, wave and
 * data changes ask for a menu check that runs one frame later. Both paths read the managers and
 * settings afresh and keep no copy of their own. The daily mark differs, since it depends on the
 * button state that the last menu check left behind.
 */
#include "game/UI/UITopBar.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/PopupManager.h"
#include "game/UI/HudState.h"
#include "game/UI/HudText.h"

namespace dusk::game {

void UITopBar::Awake() {
    Listen(*this, Events::WorkersChange, &UITopBar::UpdateWorkersCount);
    Listen(*this, Events::UpgradeLevel("hut_capacity_population"), &UITopBar::UpdateWorkersCount);
    Listen(*this, Events::BuildingBuilt, &UITopBar::UpdateWorkersCount);
    Listen(*this, Events::BuildingDestroyed, &UITopBar::UpdateWorkersCount);
    Listen(*this, Events::TutorialMode, &UITopBar::CheckMenusLater);
    Listen(*this, Events::WaveStart, &UITopBar::CheckMenusLater);
    Listen(*this, Events::WaveEnd, &UITopBar::CheckMenusLater);
    Listen(*this, Events::DataLoaded, &UITopBar::CheckMenusLater);
    Listen(*this, Events::DailyAvailable, &UITopBar::DailyNotification);
}

void UITopBar::OnEnable() {
    if (textWorkers) textWorkers->SetText("0/0");
    StartRoutine(UpdateWorkersLater());
    CheckMenusLater();
}

Routine UITopBar::UpdateWorkersLater() {
    // The text stands at 0/0 until this wait ends, unless a worker or building event recounts it
    // sooner.
    co_await WaitForSeconds{1.0f};
    UpdateWorkersCount();
}

void UITopBar::CheckMenusLater() {
    // An inactive bar drops the request; OnEnable asks for a check again when the bar comes back.
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(CheckMenusNextFrame());
}

Routine UITopBar::CheckMenusNextFrame() {
    co_await NextFrame{};
    CheckMenus();
}

void UITopBar::UpdateWorkersCount() {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    const BuildingManager* town = BuildingManager::Instance.Get();
    const SettingsData* settings = CurrentData::Settings();
    const int count = workers ? workers->GetTotalWorkers() : 0;
    int capacity = town ? town->GetTotalHutCapacity() : 0;
    // Huts for 10 under a population limit of 8 give capacity 8, so 12 workers show as a red 12/8
    // with the tooltip on. Without settings the hut capacity stands alone.
    if (settings) capacity = std::min(capacity, settings->populationLimit);
    // Equal numbers, such as 8/8, mean a full town and stay plain.
    const bool over = capacity < count;
    if (workersTooltip) workersTooltip->SetActive(over);
    if (!textWorkers) return;
    const std::string text = std::to_string(count) + "/" + std::to_string(capacity);
    textWorkers->SetText(over ? "<color=\"red\">" + text + "</color>" : text);
}

void UITopBar::CheckMenus() {
    const SettingsData* settings = CurrentData::Settings();
    const int highest = HighestWave();
    const int rewardAt = settings ? settings->menuRewardEnabledAtWave : 0;
    const int levelUpAt = settings ? settings->menuLevelUpAtWave : 0;
    // Both buttons need this, so a running wave or the tutorial takes them away even when the
    // highest wave has unlocked them.
    const bool calm = !IsWaveActive() && !TutorialMode();
    // The daily reward never comes before wave 2, whatever the setting says.
    const bool reward = highest >= rewardAt && highest >= 2 && calm;
    if (buttonTowerLevelStart)
        buttonTowerLevelStart->GetGameObject().SetActive(calm && highest >= levelUpAt);
    if (rewardObject) rewardObject->SetActive(reward);
    if (buttonReward) buttonReward->interactable = reward;
    if (rewardDisabled) rewardDisabled->SetActive(!reward);
    if (towerLevelStartDisabled) towerLevelStartDisabled->SetActive(false);
    if (buttonTowerLevelStart) buttonTowerLevelStart->interactable = true;
    // The mark goes out with the reward but does not return with it: DailyNotification has to be
    // called with true again.
    if (!reward) {
        if (textUnlockReward) textUnlockReward->SetText(Tr("main.complete_wave", rewardAt));
        if (dailyNotification) dailyNotification->SetActive(false);
    }
}

void UITopBar::DailyNotification(bool available) {
    if (!dailyNotification) return;
    // Reads the button as the last CheckMenus set it, so a notice that arrives while the reward is
    // locked shows nothing.
    dailyNotification->SetActive(available && !TutorialMode() && buttonReward &&
                                 buttonReward->interactable);
}

void UITopBar::OpenRewards() {
    if (PopupManager* popups = PopupManager::Instance.Get())
        popups->Show(PopupManager::kDailyReward);
}

void UITopBar::OpenTowerLevelUp() {
    if (PopupManager* popups = PopupManager::Instance.Get())
        popups->Show(PopupManager::kTowerLevelStart);
}

void UITopBar::OpenSettings() {
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->Show(PopupManager::kSettings);
}

void UITopBar::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["population"] = textWorkers ? textWorkers->Text() : "";
    out["rewardAvailable"] = buttonReward && buttonReward->interactable;
}

}  // namespace dusk::game
