/*
 * Prices one upgrade, works out its value per level and keeps its level in the save record. Every
 * level query goes through an entry matched by id and building, created at level 0 on first use by
 * the non-const path. A cost turns the level to be reached into a table row, separately for bones,
 * bolts and badges, and each currency treats rows past its table in its own way. Buying checks the
 * wallet, spends, raises the level and then tells listeners, sound and analytics.
 */
#include "game/Data/UpgradeData.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

namespace {

// A row the document cannot index (a negative start or step) is priced as row 0, and an
// absent or empty table as 0, so a broken document never reads outside its tables.
bool CheckTable(const std::vector<float>* table, int& row) {
    // `row` is corrected in place, so after a true result the caller can index with it once the
    // upper end is checked.
    if (!table || table->empty()) {
        Log::Warning("Upgrade", "price table missing or empty; priced 0");
        return false;
    }
    if (row < 0) {
        Log::Warning("Upgrade", "price row {} below 0; using row 0", row);
        row = 0;
    }
    return true;
}

// Grows linearly past the table: with a last row 9 priced 100, row 10 costs 105 and row 11 costs
// 210. Needs a row beyond the last one, since the last row itself would come out as 0.
float Extrapolated(const std::vector<float>& table, int row) {
    const int last = static_cast<int>(table.size()) - 1;
    // Single precision, multiplied left to right, as the price tables were tuned.
    const float beyond = static_cast<float>(row - last) * 1.05f;
    return beyond * table[static_cast<size_t>(last)];
}

}  // namespace

// Level 1 maps to `first`, and each further level moves `step` rows: first 2, step 3, level 4
// gives row 11. Level 0 gives `first - step`, which can be negative; CheckTable deals with that.
int UpgradeData::PriceRow(int first, int step, int level) {
    // In 64 bits and clamped: a huge document step must not overflow into a negative row.
    const long long row = first + static_cast<long long>(step) * (level - 1LL);
    if (row > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (row < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(row);
}

float UpgradeData::GrowingPrice(const std::vector<float>* table, int row) {
    if (!CheckTable(table, row)) return 0.0f;
    if (row < static_cast<int>(table->size())) return (*table)[static_cast<size_t>(row)];
    return Extrapolated(*table, row);
}

float UpgradeData::RoundedGrowingPrice(const std::vector<float>* table, int row) {
    if (!CheckTable(table, row)) return 0.0f;
    if (row < static_cast<int>(table->size())) return (*table)[static_cast<size_t>(row)];
    // Halves go to the even neighbour: nearbyint under the default rounding mode.
    return std::nearbyint(Extrapolated(*table, row));
}

// Rows past the end cost the same as the last row, so this price stops growing.
float UpgradeData::CappedPrice(const std::vector<float>* table, int row) {
    if (!CheckTable(table, row)) return 0.0f;
    const int last = static_cast<int>(table->size()) - 1;
    return (*table)[static_cast<size_t>(row < last ? row : last)];
}

int UpgradeData::MaxLevelOf(float start, float step, float max) {
    // An upgrade without a step has no levels, so IsMax holds for it from level 0.
    if (step == 0.0f) return 0;
    // Counts whole steps from start to max: start 10, step 2.5, max 21 gives 4.4, so 4. A falling
    // value works too: start 3, step -0.5, max 1 gives 4.
    const float levels = std::trunc((max - start) / step);
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(levels)) return 0;
    // The bound is 2 to the power 31, which a float holds exactly; the largest int is not
    // representable as a float.
    if (levels >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (levels < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(levels);
}

// The reference points into the save's vector, so it holds only until an entry is added or the
// record is replaced; fetch it anew rather than storing it.
UpgradeSaveData& UpgradeData::GetDataObject() {
    SaveData* save = CurrentData::Save();
    if (!save) {
        // Without a save record the level lives in this object, and the warning appears only when
        // that stand-by entry is created.
        if (!_detached) {
            Log::Warning("Upgrade", "no save record for {}; its level is not kept",
                         id.value_or(""));
            _detached = UpgradeSaveData{id, 0, _building};
        }
        return *_detached;
    }
    std::vector<UpgradeSaveData>& entries = save->upgradeSaveData;
    auto matches = [this](const UpgradeSaveData& e) {
        return e.id == id && e.building == _building;
    };
    // The remembered index is only a shortcut: the entry is matched again each time, because the
    // save may have been replaced or its list changed.
    if (_upgradeIndex >= 0 && _upgradeIndex < static_cast<int>(entries.size()) &&
        matches(entries[static_cast<size_t>(_upgradeIndex)]))
        return entries[static_cast<size_t>(_upgradeIndex)];
    for (size_t i = 0; i < entries.size(); ++i) {
        if (matches(entries[i])) {
            _upgradeIndex = static_cast<int>(i);
            return entries[i];
        }
    }
    entries.push_back(UpgradeSaveData{id, 0, _building});
    _upgradeIndex = static_cast<int>(entries.size()) - 1;
    return entries.back();
}

int UpgradeData::GetLevel() {
    return GetDataObject().level;
}

// Reads the level without adding an entry, so it works on a const object and leaves the save
// unchanged; an upgrade with no entry reads as 0.
int UpgradeData::GetSavedLevel() const {
    if (const SaveData* save = CurrentData::Save()) {
        for (const UpgradeSaveData& e : save->upgradeSaveData)
            if (e.id == id && e.building == _building) return e.level;
        return 0;
    }
    return _detached ? _detached->level : 0;
}

// Level 0 is the plain start value: start 10 and step 2.5 give 17.5 at level 3.
float UpgradeData::GetValue(int level) const {
    return start + step * static_cast<float>(level);
}
float UpgradeData::GetValue() {
    return GetValue(GetLevel());
}
float UpgradeData::GetNextLevelValue(int level) const {
    return GetValue(level + 1);
}
float UpgradeData::GetNextLevelValue() {
    return GetNextLevelValue(GetLevel());
}

int UpgradeData::MaxLevel() const {
    return MaxLevelOf(start, step, max);
}
bool UpgradeData::IsMax() {
    return GetLevel() >= MaxLevel();
}

// Here and in the two methods below, `level` is the level being bought, not the one already held.
float UpgradeData::CalculateUpgradeBones(int level) const {
    return GrowingPrice(CurrentData::Table(&GameData::upgradeBones),
                        PriceRow(boneStart, boneStep, level));
}

float UpgradeData::CalculateUpgradeBolts(int level) const {
    return RoundedGrowingPrice(CurrentData::Table(&GameData::upgradeBolts),
                               PriceRow(boltsStart, boltsStep, level));
}

float UpgradeData::CalculateUpgradeBadge(int level) const {
    return CappedPrice(CurrentData::Table(&GameData::upgradeBadges),
                       PriceRow(badgesStart, badgesStep, level));
}

Cost UpgradeData::GetNextLevelCost(int level) const {
    const int next = level + 1;
    return Cost(CalculateUpgradeBones(next), CalculateUpgradeBolts(next),
                CalculateUpgradeBadge(next));
}

Cost UpgradeData::GetNextLevelCost() {
    return GetNextLevelCost(GetLevel());
}

bool UpgradeData::BuyIncrease() {
    WalletManager* wallet = WalletManager::Instance.Get();
    if (!wallet) {
        Log::Warning("Upgrade", "no wallet; {} not bought", id.value_or(""));
        return false;
    }
    // The cost depends on the current level, so it is taken before UpgradeLevel raises it; the
    // same amount is then checked and spent.
    const Cost cost = GetNextLevelCost();
    if (!wallet->CanAfford(cost)) return false;
    wallet->Spend(cost);
    UpgradeLevel();
    return true;
}

void UpgradeData::UpgradeLevel() {
    // Raised before the events go out, so a handler that asks for the level, value or next cost
    // gets the new one. Nothing is charged here; BuyIncrease has already paid.
    GetDataObject().level += 1;
    const std::string_view name = id ? std::string_view(*id) : std::string_view();
    EventBroker::ExecuteEvent(Events::UpgradeLevelData(name), this);
    EventBroker::ExecuteEvent(Events::UpgradeLevel(name));
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlaySoundClip("ui-upgrade-general");
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
        analytics->LogEvent("upgrade_" + id.value_or(""));
}

}  // namespace dusk::game
