/*
 * Keeps a list of named popups, each driven only through the callbacks it was registered with, and
 * pays out queued rewards. GiveRewards walks the queue and Grant pays one item into the wallet,
 * the workers or an upgrade line, then passes what was gained to the announcer. The walk stops
 * after an announced item and GiveNextReward takes it up again. The rewarded flag marks items
 * already handled, so each walk can start from the front.
 */
#include "game/Managers/PopupManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/UiRaycaster.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/UpgradeData.h"
#include "game/Data/VictoryOffers.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/UpgradeManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

void PopupManager::Awake() {
    SetupSingleton(this, Instance, false);
}

bool PopupManager::IsPointerOverUIObject() {
    return UiRaycaster::IsPointerOverUI();
}

void PopupManager::Register(std::string name, Component& popup, std::function<void()> show,
                            std::function<bool()> isOpen) {
    // The name is copied, not moved, because the loop below still compares it.
    Entry entry{name, Ref<Component>(&popup), std::move(show), std::move(isOpen)};
    for (Entry& e : _entries)
        if (e.name == name) {
            // A replaced entry keeps its place, so the order of OpenPopups stays that of the first
            // registration.
            e = std::move(entry);
            return;
        }
    _entries.push_back(std::move(entry));
}

const PopupManager::Entry* PopupManager::Find(std::string_view name) const {
    for (const Entry& e : _entries)
        if (e.name == name && e.popup) return &e;
    return nullptr;
}

bool PopupManager::Show(std::string_view name) {
    const Entry* entry = Find(name);
    if (!entry || !entry->show) {
        Log::Info("popups", "no popup \"{}\" in this scene; nothing shown", name);
        return false;
    }
    entry->show();
    return true;
}

bool PopupManager::IsOpen(std::string_view name) const {
    const Entry* entry = Find(name);
    // A popup registered without an isOpen callback counts as closed; calling an empty
    // std::function would throw.
    return entry && entry->isOpen && entry->isOpen();
}

std::vector<std::string> PopupManager::OpenPopups() const {
    std::vector<std::string> open;
    for (const Entry& e : _entries)
        if (e.popup && e.isOpen && e.isOpen()) open.push_back(e.name);
    return open;
}

void PopupManager::SetAnnouncer(Component& owner, std::function<void(const RewardData&)> announce) {
    // The owner is kept beside the callback so that Announce can check it is still there before
    // calling.
    _announcer = &owner;
    _announce = std::move(announce);
}

void PopupManager::GiveRewards() {
    for (RewardItem& item : rewards) {
        if (item.rewarded) continue;
        // Marked before the grant, so a call that leads back into GiveRewards cannot pay the item
        // twice. Items that Grant skips are used up as well.
        item.rewarded = true;
        // One announcement at a time: the rest are granted when it closes.
        if (!Grant(item) && _announcer) return;
    }
}

void PopupManager::GiveNextReward() {
    StartRoutine(NextRewardLater());
}

Routine PopupManager::NextRewardLater() {
    co_await NextFrame{};
    GiveRewards();
}

bool PopupManager::Grant(RewardItem& item) {
    WalletManager* wallet = WalletManager::Instance.Get();
    RewardData shown;
    if (item.id == "gold") {
        if (wallet) wallet->AddBones(item.amount);
        shown.bones = item.amount;
    } else if (item.id == "bones") {
        const WaveManager* waves = WaveManager::Instance.Get();
        const float collected = waves ? waves->collectedGold : 0.0f;
        // The amount is a percentage of the gold collected. Halves round to the even number in the
        // default rounding mode: 250 collected at 25 percent is 62.5 and gives 62.
        const float bones = std::nearbyint(collected * item.amount / 100.0f);
        if (wallet) wallet->AddBones(bones);
        shown.bones = bones;
    } else if (item.id == "bolts" || item.id == "gems") {
        if (wallet) wallet->AddBolts(item.amount);
        shown.bolts = item.amount;
    } else if (item.id == "civilians") {
        // Announce the farmers the population limit let in, not the ones asked for.
        if (WorkerManager* workers = WorkerManager::Instance.Get()) {
            // Counted before and after the spawn: with 8 workers before, 5 asked for and 10
            // afterwards, 2 are announced.
            const int before = workers->GetTotalWorkers();
            workers->SpawnExtraWorkers(static_cast<int>(item.amount));
            shown.workers = workers->GetTotalWorkers() - before;
        }
    } else if (VictoryOffers::IsUpgradeLine(item.id)) {
        UpgradeManager* upgrades = UpgradeManager::Instance.Get();
        UpgradeData* line = upgrades ? upgrades->GetUpgrade(item.id) : nullptr;
        if (!line || line->IsMax())
            Log::Info("popups", "reward \"{}\" skipped: no such upgrade line or at its top",
                      item.id);
        else
            line->UpgradeLevel();
        // True tells GiveRewards that no window opened, so it goes straight on to the next item.
        return true;
    } else {
        Log::Info("popups", "reward \"{}\" is of no known kind; nothing granted", item.id);
        return true;
    }
    // With no gain there is nothing to announce; false here would leave the queue waiting for a
    // window that never opened.
    if (shown.bones <= 0 && shown.bolts <= 0 && shown.workers <= 0 && shown.badge <= 0) return true;
    Announce(shown);
    return false;
}

void PopupManager::Announce(const RewardData& data) {
    if (_announcer && _announce) _announce(data);
}

void PopupManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["open"] = OpenPopups();
    nlohmann::json queue = nlohmann::json::array();
    for (const RewardItem& r : rewards)
        queue.push_back({{"id", r.id}, {"amount", r.amount}, {"rewarded", r.rewarded}});
    out["rewards"] = queue;
}

}  // namespace dusk::game
