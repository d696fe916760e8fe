#pragma once
// One upgrade line of the document. These are its configured fields; the level
// arithmetic (the player's level from the save record, value and next price)
// is added to this class beside them.
#include <optional>
#include <string>
#include <vector>

#include "game/Data/Cost.h"
#include "game/Data/LevelLineData.h"
#include "game/Data/UpgradeSaveData.h"

namespace dusk::game {

class UpgradeData : public LevelLineData {
public:
    std::optional<std::string> id;  ///< "Upgrade." + id announces a new level

    /// Lists every document key with its field, in the document's order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        VisitLookAndPriceFields(visit, self);
        VisitValueFields(visit, self);
        visit("_building", self._building);
    }

    // Level arithmetic. The player's level lives in DataManager::Instance's save record;
    // without a data manager the line works on a detached entry that is never saved.

    /// The player's save entry for this line (same id and building), made at level 0
    /// and appended to the save record on first use. Valid until that list next changes.
    UpgradeSaveData& GetDataObject();
    int GetLevel();
    /// The level the save record holds (0 without an entry); unlike GetLevel it makes no entry.
    int GetSavedLevel() const;
    /// start + step × the player's level.
    float GetValue();
    /// start + step × level.
    float GetValue(int level) const;
    /// The value one level above the player's.
    float GetNextLevelValue();
    float GetNextLevelValue(int level) const;
    /// (max − start) / step truncated towards zero; 0 for a step of 0.
    int MaxLevel() const;
    bool IsMax();
    /// The price of the player's level + 1 in all three currencies.
    Cost GetNextLevelCost();
    /// The price of level + 1.
    Cost GetNextLevelCost(int level) const;
    /// Price of level n in bones: the table row, or beyond the table's end
    /// (row − last) × 1.05 × the last entry, in single precision.
    float CalculateUpgradeBones(int level) const;
    /// Price of level n in bolts: as for bones, the extrapolated value rounded to the
    /// nearest whole number, halves to even.
    float CalculateUpgradeBolts(int level) const;
    /// Price of level n in badges: the table row, the last entry repeating beyond the end.
    float CalculateUpgradeBadge(int level) const;
    /// Spends the next level's price and raises the level when the wallet can afford it.
    /// True when the level was bought.
    bool BuyIncrease();
    /// Raises the player's level by one and announces it: "Upgrade." + id with this
    /// record as an `UpgradeData*` payload, then "Upgrade." + id without payload.
    /// Listeners register `void OnX(UpgradeData* upgrade)` for the first form.
    void UpgradeLevel();

    // Shared price-table rules (power-ups use them too). `table` may be null or empty:
    // a broken document, priced 0. A negative row is read as row 0.

    /// The table row of level n: first + step × (n − 1), kept inside int.
    static int PriceRow(int first, int step, int level);
    /// The row's entry; beyond the end (row − last) × 1.05 × the last entry, in float.
    static float GrowingPrice(const std::vector<float>* table, int row);
    /// GrowingPrice, with an extrapolated value rounded to whole, halves to even.
    static float RoundedGrowingPrice(const std::vector<float>* table, int row);
    /// The row's entry; beyond the end the last entry.
    static float CappedPrice(const std::vector<float>* table, int row);
    /// (max − start) / step truncated towards zero, kept inside int; 0 for a step of 0.
    static int MaxLevelOf(float start, float step, float max);

private:
    int _building = -1;  ///< matched against the save entry's `building`
    // The save entry as an index into data.upgradeSaveData, checked against id and
    // building at every use: it stays right when the list grows or the record is replaced.
    int _upgradeIndex = -1;
    // Stands in for the save entry while there is no data manager.
    std::optional<UpgradeSaveData> _detached;
};

}  // namespace dusk::game
