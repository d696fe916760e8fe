/*
 * Drives the menu bar from the highest wave reached and from game events. CheckMenus is the
 * central step: it shows the bar, locks or unlocks each menu and updates the notification marks.
 * It runs on enabling, at a wave's end and a frame after a language change, while a wave's start
 * hides the bar. The buttons' interactable flags hold the unlock state, and the notification
 * handlers and MenusState read it back from there.
 */
#include "game/UI/UIBottomBar.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/PopupManager.h"
#include "game/Managers/QuestManager.h"
#include "game/UI/HudState.h"
#include "game/UI/HudText.h"

namespace dusk::game {

namespace {

// Without settings the threshold is 0, so a missing configuration does not lock menus. The default
// case serves kLibrary.
int UnlockWave(const SettingsData* s, int menu) {
    if (!s) return 0;
    switch (menu) {
        case UIBottomBar::kTroops:
            return s->menuTroopsEnabledAtWave;
        case UIBottomBar::kTowers:
            return s->menuTowersEnabledAtWave;
        case UIBottomBar::kTasks:
            return s->menuTasksEnabledAtWave;
        default:
            return s->menuLibraryEnabledAtWave;
    }
}

void ShowPopup(const char* name) {
    if (PopupManager* popups = PopupManager::Instance.Get()) popups->Show(name);
}

}  // namespace

void UIBottomBar::Awake() {
    Listen(*this, Events::QuestClaimable, &UIBottomBar::QuestNotification);
    Listen(*this, Events::LibraryUpgrade, &UIBottomBar::LibraryNotification);
    Listen(*this, Events::WaveStart, &UIBottomBar::HideBottomBar);
    Listen(*this, Events::WaveEnd, &UIBottomBar::CheckMenus);
    Listen(*this, Events::LanguageChanged, &UIBottomBar::CheckMenusLater);
}

void UIBottomBar::OnEnable() {
    CheckMenus();
}

// A routine is started just on an active bar; an inactive one runs CheckMenus from OnEnable when
// it comes back.
void UIBottomBar::CheckMenusLater() {
    if (GetGameObject().ActiveInHierarchy()) StartRoutine(CheckMenusNextFrame());
}

Routine UIBottomBar::CheckMenusNextFrame() {
    co_await NextFrame{};
    CheckMenus();
}

void UIBottomBar::SetVisible(bool visible) {
    _visible = visible;
    if (container) container->SetActive(visible);
}

// A menu opens at its threshold, not after it: with a setting of 5, a highest wave of 4 leaves it
// locked and showing the text for 5, and 5 opens it.
void UIBottomBar::CheckMenus() {
    SetVisible(true);
    const SettingsData* settings = CurrentData::Settings();
    const int highest = HighestWave();
    for (int i = 0; i < kMenuCount; ++i) {
        Menu& menu = menus[i];
        const int at = UnlockWave(settings, i);
        const bool unlocked = highest >= at;
        // Set before the quest check below, because QuestNotification reads this flag to decide
        // whether its mark may show.
        if (menu.button) menu.button->interactable = unlocked;
        if (menu.disabled) menu.disabled->SetActive(!unlocked);
        if (!unlocked && menu.textUnlock) menu.textUnlock->SetText(Tr("main.complete_wave", at));
        if (i == kTasks && !unlocked && questsNofication) questsNofication->SetActive(false);
        if (i == kTasks && unlocked)
            if (QuestManager* quests = QuestManager::Instance.Get())
                quests->CheckQuestsForNotification();
        // Unlocking does not bring the library mark back by itself; that waits for the next
        // LibraryUpgrade event.
        if (i == kLibrary && !unlocked && libraryNotification)
            libraryNotification->SetActive(false);
    }
}

void UIBottomBar::HideBottomBar() {
    SetVisible(false);
}

// Leaves _visible alone, so IsVisible and the dump may differ from what is on screen. The next
// CheckMenus or HideBottomBar sets the container again and overrides this.
void UIBottomBar::ShowContent(bool show) {
    if (container) container->SetActive(show);
}

// The mark shows for a claimable quest just when the tasks menu is unlocked and no tutorial runs;
// otherwise the same call hides it.
void UIBottomBar::QuestNotification(bool claimable) {
    const Button* tasks = menus[kTasks].button.Get();
    if (questsNofication)
        questsNofication->SetActive(claimable && !TutorialMode() && tasks && tasks->interactable);
}

// The mark stays hidden while the upgrade popup is open, since the player is already looking at
// what it points to.
void UIBottomBar::LibraryNotification(bool available) {
    const Button* library = menus[kLibrary].button.Get();
    const PopupManager* popups = PopupManager::Instance.Get();
    const bool libraryOpen = popups && popups->IsOpen(PopupManager::kUpgradeCentral);
    if (libraryNotification)
        libraryNotification->SetActive(available && library && library->interactable &&
                                       !libraryOpen);
}

void UIBottomBar::OpenPowerUps() {
    ShowPopup(PopupManager::kPowerUps);
}
void UIBottomBar::OpenTroops() {
    ShowPopup(PopupManager::kTroops);
}
void UIBottomBar::OpenTowers() {
    ShowPopup(PopupManager::kTowers);
}
void UIBottomBar::OpenTasks() {
    ShowPopup(PopupManager::kTasks);
}
void UIBottomBar::OpenUpgrades() {
    ShowPopup(PopupManager::kUpgradeCentral);
}

// Keyed by each menu's name, so names must differ or a later menu replaces an earlier one. A menu
// without a button reads as locked.
nlohmann::json UIBottomBar::MenusState() const {
    nlohmann::json out = nlohmann::json::object();
    for (const Menu& menu : menus) out[menu.name] = menu.button && menu.button->interactable;
    return out;
}

void UIBottomBar::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["visible"] = _visible;
    out["menus"] = MenusState();
}

}  // namespace dusk::game
