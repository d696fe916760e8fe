/*
 * Changes and tests the three currencies of the save record and keeps the run's energy beside
 * them. Spends of each kind go through one helper that tests, subtracts and then announces, while
 * adds write straight to the save. Balances are written before their event is raised, so a
 * listener that reads the wallet finds the new amount. Without a save, adds and spends do nothing
 * and raise nothing.
 */
#include "game/Managers/WalletManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/UpgradeManager.h"

namespace dusk::game {

namespace {

// The member pointer picks the currency, so one test serves all three. An exact balance is enough:
// 5 covers a price of 5. Without a save even a price of 0 fails.
bool HasAtLeast(float SaveData::*currency, float amount) {
    const SaveData* save = CurrentData::Save();
    return save && amount <= save->*currency;
}

bool SpendFrom(float SaveData::*currency, float amount) {
    if (!HasAtLeast(currency, amount)) return false;
    // The save needs no null test here, because HasAtLeast has already failed without one.
    CurrentData::Save()->*currency -= amount;
    EventBroker::ExecuteEvent(Events::WalletUpdate);
    return true;
}

}  // namespace

void WalletManager::Awake() {
    SetupSingleton(this, Instance, false);
}

void WalletManager::AddBones(float amount) {
    SaveData* save = CurrentData::Save();
    if (!save) return;
    save->bones += amount;
    EventBroker::ExecuteEvent(Events::WalletUpdate);
    if (amount > 0) EventBroker::ExecuteEvent(Events::WalletBones);
}

void WalletManager::AddBolts(float amount) {
    SaveData* save = CurrentData::Save();
    if (!save) return;
    save->bolts += amount;
    EventBroker::ExecuteEvent(Events::WalletUpdate);
    if (amount > 0) EventBroker::ExecuteEvent(Events::WalletBolts);
}

void WalletManager::AddBadges(float amount) {
    SaveData* save = CurrentData::Save();
    if (!save) return;
    save->badges += amount;
    EventBroker::ExecuteEvent(Events::WalletUpdate);
    EventBroker::ExecuteEvent(Events::WalletBadges);
    // Comes after the addition, since the check reads the new badge balance.
    CanAffordLibraryUpgrade();
}

bool WalletManager::HasBones(float amount) const {
    return HasAtLeast(&SaveData::bones, amount);
}
bool WalletManager::HasBolts(float amount) const {
    return HasAtLeast(&SaveData::bolts, amount);
}
bool WalletManager::HasBadges(float amount) const {
    return HasAtLeast(&SaveData::badges, amount);
}

void WalletManager::SpendBones(float amount) {
    SpendFrom(&SaveData::bones, amount);
}
void WalletManager::SpendBolts(float amount) {
    SpendFrom(&SaveData::bolts, amount);
}
void WalletManager::SpendBadges(float amount) {
    SpendFrom(&SaveData::badges, amount);
}

bool WalletManager::CanAfford(const Cost& cost) const {
    return HasBones(cost.bones) && HasBolts(cost.bolts) && HasBadges(cost.badges);
}

// The three spends don't know of each other. With 20 bones and 3 bolts, a cost of 10 bones and 5
// bolts would take the bones and leave the bolts, hence the need for CanAfford beforehand.
void WalletManager::Spend(const Cost& cost) {
    SpendBones(cost.bones);
    SpendBolts(cost.bolts);
    SpendBadges(cost.badges);
}

void WalletManager::CanAffordLibraryUpgrade() {
    bool affordable = false;
    if (UpgradeManager* upgrades = UpgradeManager::Instance.Get())
        affordable = upgrades->AnyUpgrade("library", [this](UpgradeData& upgrade) {
            // IsMax comes first so that a line at its top level is never asked for a next cost.
            return !upgrade.IsMax() && CanAfford(upgrade.GetNextLevelCost());
        });
    // Raised with false as well, also when there is no upgrade manager, so listeners can withdraw
    // an earlier offer.
    EventBroker::ExecuteEvent(Events::LibraryUpgrade, affordable);
}

bool WalletManager::AccumulateEnergy(float deltaTime) {
    const SettingsData* settings = CurrentData::Settings();
    // At the cap the timer stands still and keeps its value; it goes on from there once energy is
    // spent.
    if (!settings || energy >= settings->energyBarCellsMax) return false;
    _energyTimer += deltaTime;
    if (_energyTimer < settings->newEnergyEverySeconds) return false;
    // One point per call at most, and the time beyond the interval is dropped.
    energy += 1;
    _energyTimer = 0.0f;
    return true;
}

void WalletManager::ResetEnergy() {
    energy = 0;
    _energyTimer = 0.0f;
}

void WalletManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    if (const SaveData* save = CurrentData::Save()) {
        out["bones"] = save->bones;
        out["bolts"] = save->bolts;
        out["badges"] = save->badges;
    }
    out["energy"] = energy;
    out["energyTimer"] = _energyTimer;
}

}  // namespace dusk::game
