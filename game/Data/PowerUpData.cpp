/*
 * Joins a configured power-up with the player's saved entry for it: level, price, purchase and
 * slot. Nearly everything goes through GetDataObject, which finds the saved entry or supplies a
 * record held by this object while the power-up is not owned. A purchase runs from the price
 * through the wallet to UpgradeLevel, which changes the save before it notifies listeners.
 */
#include "game/Data/PowerUpData.h"

#include <array>

#include "engine/core/Log.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"
#include "game/Data/UpgradeData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

// The remembered position is used only while it is in range and the id there still matches;
// otherwise the entries are searched again, so a replaced or reordered save is followed. The
// reference may point into the save's vector, so do not keep it across an insertion.
PowerUpSaveData& PowerUpData::GetDataObject() {
    if (SaveData* save = CurrentData::Save()) {
        std::vector<PowerUpSaveData>& entries = save->powerUpSaveData;
        if (_upgradeIndex >= 0 && _upgradeIndex < static_cast<int>(entries.size()) &&
            entries[static_cast<size_t>(_upgradeIndex)].id == id)
            return entries[static_cast<size_t>(_upgradeIndex)];
        _upgradeIndex = -1;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].id == id) {
                _upgradeIndex = static_cast<int>(i);
                _unowned.reset();
                return entries[i];
            }
        }
    }
    if (!_unowned) _unowned = PowerUpSaveData{id, 0, -1, false};
    return *_unowned;
}

bool PowerUpData::IsOwned() {
    // Called for its effect on _upgradeIndex, which a changed save would otherwise leave stale.
    GetDataObject();
    return _upgradeIndex >= 0;
}

int PowerUpData::GetLevel() {
    return GetDataObject().level;
}

// With start 10 and step 2.5, level 3 gives 17.5; max is not applied here.
float PowerUpData::GetValue() {
    return start + step * static_cast<float>(GetLevel());
}

float PowerUpData::GetNextLevelValue() {
    return start + step * static_cast<float>(GetLevel() + 1);
}

int PowerUpData::MaxLevel() const {
    return UpgradeData::MaxLevelOf(start, step, max);
}
bool PowerUpData::IsMax() {
    return GetLevel() >= MaxLevel();
}

float PowerUpData::CalculateUpgradeBones(int level) const {
    return UpgradeData::GrowingPrice(CurrentData::Table(&GameData::upgradeBones),
                                     UpgradeData::PriceRow(boneStart, boneStep, level));
}

// Bolts pay only for unlocking, so the level does not matter and an owned power-up costs none.
float PowerUpData::CalculateUpgradeBolts(int) {
    return IsOwned() ? 0.0f : static_cast<float>(cost);
}

float PowerUpData::CalculateUpgradeBadge(int level) const {
    return UpgradeData::CappedPrice(CurrentData::Table(&GameData::upgradeBadges),
                                    UpgradeData::PriceRow(badgesStart, badgesStep, level));
}

// The first purchase is paid in bolts and later ones in bones; badges are added in both cases.
Cost PowerUpData::GetNextLevelCost() {
    const int next = GetLevel() + 1;
    if (IsOwned()) return Cost(CalculateUpgradeBones(next), 0.0f, CalculateUpgradeBadge(next));
    return Cost(0.0f, static_cast<float>(cost), CalculateUpgradeBadge(next));
}

bool PowerUpData::BuyIncrease() {
    WalletManager* wallet = WalletManager::Instance.Get();
    if (!wallet) {
        Log::Warning("PowerUp", "no wallet; {} not bought", id.value_or(""));
        return false;
    }
    // Kept in a variable because UpgradeLevel can change ownership, and with it the currency; the
    // check and the payment must use the same amount.
    const Cost price = GetNextLevelCost();
    if (!wallet->CanAfford(price)) return false;
    wallet->Spend(price);
    UpgradeLevel();
    return true;
}

// The first purchase adds the entry without raising its level; later ones add 1.
void PowerUpData::UpgradeLevel() {
    if (IsOwned()) {
        GetDataObject().level += 1;
    } else if (SaveData* save = CurrentData::Save()) {
        // Not owned yet, so this copies the object's own record into the save. The index is then
        // set and that record dropped, so later calls reach the saved entry.
        save->powerUpSaveData.push_back(GetDataObject());
        _upgradeIndex = static_cast<int>(save->powerUpSaveData.size()) - 1;
        _unowned.reset();
        // A new power-up is equipped at once only while fewer than kSlots entries are equipped.
        int equipped = 0;
        for (const PowerUpSaveData& e : save->powerUpSaveData) equipped += e.equiped ? 1 : 0;
        if (equipped < kSlots) Equip();
    } else {
        Log::Warning("PowerUp", "no save record; {} cannot be owned", id.value_or(""));
    }
    const std::string_view name = id ? std::string_view(*id) : std::string_view();
    // Sent after the save has changed, so listeners that ask for the level get the new one.
    EventBroker::ExecuteEvent(Events::PowerUpLevelData(name), this);
    EventBroker::ExecuteEvent(Events::PowerUpLevel(name));
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlaySoundClip("ui-upgrade-general");
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
        analytics->LogEvent("powerup_upgrade_" + id.value_or(""));
}

int PowerUpData::GetIndex() {
    return GetDataObject().index;
}

void PowerUpData::SetIndex(int i) {
    GetDataObject().index = i;
}

// Takes the lowest free slot: with 0 and 2 held it gets 1. If none is free it gets 0.
void PowerUpData::Equip() {
    PowerUpSaveData& self = GetDataObject();
    self.equiped = true;
    std::array<bool, kSlots> held{};
    if (const SaveData* save = CurrentData::Save()) {
        // An entry just marked as equipped may still have index -1; the range test keeps it from
        // indexing outside the array.
        for (const PowerUpSaveData& e : save->powerUpSaveData)
            if (e.equiped && e.index >= 0 && e.index < kSlots)
                held[static_cast<size_t>(e.index)] = true;
    }
    self.index = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!held[static_cast<size_t>(slot)]) {
            self.index = slot;
            break;
        }
    }
    EventBroker::ExecuteEvent(Events::PowerUpUpdate);
}

void PowerUpData::Unequip() {
    PowerUpSaveData& self = GetDataObject();
    self.equiped = false;
    // -1 means no slot.
    self.index = -1;
    EventBroker::ExecuteEvent(Events::PowerUpUpdate);
}

bool PowerUpData::IsEquiped() {
    return GetDataObject().equiped;
}

}  // namespace dusk::game
