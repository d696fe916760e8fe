/*
 * Reads the play screen as the player sees it and presses its reward menu on the player's behalf.
 * DescribeHud takes its texts from the widgets and not from the game data behind them, so it shows
 * what was really drawn up. The `pick-reward` command sends clicks through UiEventSystem, first to
 * a card and then to the claim button, and stops at the first press that isn't taken. Widgets are
 * looked up on each call and may be missing.
 */
#include "game/Console/HudCommands.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/app/Console.h"
#include "engine/app/ConsoleArgs.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEventSystem.h"
#include "game/Managers/PopupManager.h"
#include "game/UI/ButtonWave.h"
#include "game/UI/UIBottomBar.h"
#include "game/UI/UIPopupRewardMenu.h"
#include "game/UI/UIRewardCell.h"
#include "game/UI/UISidebarTimeSpeed.h"
#include "game/UI/UIThreatLevel.h"
#include "game/UI/UITopBar.h"
#include "game/UI/UIWallet.h"

namespace dusk::game {

namespace {

using Args = Console::Args;
using nlohmann::json;

/// The text as the player reads it: rich-text tags left out.
std::string Plain(const Ref<Label>& label) {
    // A missing label reads as an empty text, so callers needn't test each one.
    if (!label) return {};
    std::string out;
    bool inTag = false;
    for (char c : label->Text()) {
        // The order of these three tests drops both brackets along with the tag: "<b>12</b>/20"
        // becomes "12/20". A "<" that is never closed drops the rest of the text.
        if (c == '<') inTag = true;
        if (!inTag) out += c;
        if (c == '>') inTag = false;
    }
    return out;
}

// Finds the first T beneath the "HUD" object, or null without a world or HUD. Finding a widget
// doesn't mean it is shown, so callers test ActiveInHierarchy where that matters.
template <class T>
T* InHud() {
    if (!World::HasCurrent()) return nullptr;
    GameObject* hud = World::Current().Find("HUD");
    return hud ? hud->GetComponentInChildren<T>(true) : nullptr;
}

// Finds the menu even while it is inactive, so a result says nothing about its being open; ask
// IsOpen().
UIPopupRewardMenu* RewardMenu() {
    if (!World::HasCurrent()) return nullptr;
    GameObject* root = World::Current().FindIncludingInactive("RewardMenuPopup");
    return root ? root->GetComponent<UIPopupRewardMenu>() : nullptr;
}

// The rewards in the manager's own order, or an empty array without a manager.
json Queue() {
    json queue = json::array();
    if (const PopupManager* popups = PopupManager::Instance.Get())
        for (const RewardItem& r : popups->rewards)
            queue.push_back({{"id", r.id}, {"amount", r.amount}, {"rewarded", r.rewarded}});
    return queue;
}

}  // namespace

// The wallet widget decides whether there is a HUD at all; without it the result is null. Other
// missing widgets only blank their own entries.
json HudCommands::DescribeHud() {
    const UIWallet* wallet = InHud<UIWallet>();
    if (!wallet) return nullptr;
    json out;
    out["bones"] = Plain(wallet->textBones);
    out["bolts"] = Plain(wallet->textBolts);
    out["badges"] = Plain(wallet->textBadges);
    out["exp"] = Plain(wallet->textExp);
    const UITopBar* top = InHud<UITopBar>();
    out["population"] = top ? Plain(top->textWorkers) : "";
    const ButtonWave* wave = InHud<ButtonWave>();
    // The wave text is given even while its button is hidden; `shown` tells the two cases apart,
    // and `interactable` is true only for a button that is also shown.
    const bool waveShown = wave && wave->GetGameObject().ActiveInHierarchy();
    out["wave"] = wave ? Plain(wave->textWave) : "";
    const Button* waveButton = wave ? wave->GetComponent<Button>() : nullptr;
    out["waveButton"] = {{"shown", waveShown},
                         {"interactable", waveShown && waveButton && waveButton->interactable}};
    const UIThreatLevel* threat = InHud<UIThreatLevel>();
    const bool threatShown = threat && threat->GetGameObject().ActiveInHierarchy();
    // Null means the threat display is hidden, which differs from "", a display that is shown with
    // no text. `speed` below follows the same rule.
    out["threat"] = threatShown ? json(Plain(threat->textProgress)) : json(nullptr);
    const UISidebarTimeSpeed* speed = InHud<UISidebarTimeSpeed>();
    const bool speedShown = speed && speed->buttonSpeed && speed->buttonSpeed->ActiveInHierarchy();
    out["speed"] = speedShown ? json(Plain(speed->textTimerSpeed)) : json(nullptr);
    const UIBottomBar* bar = InHud<UIBottomBar>();
    // Without a bottom bar this starts as an empty object, so `powerups` is then its one entry.
    json menus = bar ? bar->MenusState() : json::object();
    menus["powerups"] = true;  // never locked
    out["menus"] = menus;
    return out;
}

void HudCommands::Register(Console& console) {
    console.Register("hud", "hud", [](const Args& args, json& answer) {
        if (!args.empty()) return CommandResult::Fail("hud takes no arguments");
        json hud = DescribeHud();
        if (hud.is_null()) return CommandResult::Fail("no heads-up display in this scene");
        answer["hud"] = std::move(hud);
        return CommandResult::Ok();
    });
    console.Register("popups", "popups", [](const Args& args, json& answer) {
        if (!args.empty()) return CommandResult::Fail("popups takes no arguments");
        const PopupManager* popups = PopupManager::Instance.Get();
        if (!popups) return CommandResult::Fail("no popup manager in this scene");
        answer["popups"] = popups->OpenPopups();
        answer["rewards"] = Queue();
        return CommandResult::Ok();
    });
    console.Register("pick-reward", "pick-reward N", [](const Args& args, json& answer) {
        if (args.size() != 1) return CommandResult::Fail("usage: pick-reward N (1 to 3)");
        // Cards are numbered from 1 for the player and from 0 in rewardCells, so 3 reads
        // rewardCells[2]. The range check keeps the index in bounds.
        long long n = 0;
        CommandResult error = CommandResult::Ok();
        if (!ConsoleArgs::ReadWholeNumber(args[0], 1, 3, n, error)) return error;
        UIPopupRewardMenu* menu = RewardMenu();
        if (!menu || !menu->IsOpen()) return CommandResult::Fail("no reward menu is open");
        UIRewardCell* cell = menu->rewardCells[n - 1].Get();
        if (!cell || !cell->GetGameObject().ActiveInHierarchy())
            return CommandResult::Fail("card " + args[0] + " is not shown");
        // A real click, so the menu's own handlers make the choice. It isn't undone if the claim
        // button then refuses.
        if (!cell->button || !UiEventSystem::Click(cell->button->GetGameObject()))
            return CommandResult::Fail("card " + args[0] + " takes no press");
        // Read between the two presses, so the answer holds the chosen card as it stood before the
        // claim could change the menu.
        answer["card"] = {{"id", cell->rewardItem.id}, {"amount", cell->rewardItem.amount}};
        answer["double"] = menu->DoubleReward();
        if (!menu->btnClaim || !UiEventSystem::Click(menu->btnClaim->GetGameObject()))
            return CommandResult::Fail("the claim button takes no press");
        // Asked after the press, since a click that was taken doesn't by itself prove the claim
        // went through; the queue below is read afterwards too.
        answer["claimed"] = menu->Claimed();
        answer["rewards"] = Queue();
        return CommandResult::Ok();
    });
}

}  // namespace dusk::game
