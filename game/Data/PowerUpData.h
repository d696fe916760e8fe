#pragma once
// One power-up of the document. These are its configured fields; the level and
// equip-slot arithmetic is added to this class beside them.
#include <optional>
#include <string>

#include "game/Data/Cost.h"
#include "game/Data/LevelLineData.h"
#include "game/Data/PowerUpSaveData.h"

namespace dusk::game {

class PowerUpData : public LevelLineData {
public:
    /// "gunner", "sniper", "bomber", "fan", "ice_cube", "nuke", "molotov", "wall_spikes"
    std::optional<std::string> id;
    std::optional<std::string> name;         ///< text key
    std::optional<std::string> description;  ///< text key
    std::optional<std::string> info;         ///< text key
    int energy = 0;                          ///< energy to activate it in a wave
    int cost = 0;                            ///< bolts to unlock it
    float duration = 0;                      ///< seconds it stays active
    // boltsStart and boltsStep are read but unused by power-ups.
    bool showIntroWhenTriggered = false;  ///< introduce it when first triggered

    /// Lists every document key with its field, in the document's order (reader and writer).
    template <class Visitor, class Self>
    static void VisitFields(Visitor& visit, Self& self) {
        visit("id", self.id);
        visit("name", self.name);
        visit("description", self.description);
        visit("info", self.info);
        visit("energy", self.energy);
        visit("cost", self.cost);
        visit("duration", self.duration);
        VisitLookAndPriceFields(visit, self);
        visit("show_intro_when_triggered", self.showIntroWhenTriggered);
        VisitValueFields(visit, self);
        visit("_building", self._building);
    }

    // Level and slot arithmetic. A power-up is owned once its save entry is in
    // DataManager::Instance's data.powerUpSaveData; until its first purchase the record
    // holds an entry of its own (level 0, slot -1) that is not saved.

    /// Number of equip slots.
    static constexpr int kSlots = 5;

    /// The player's save entry, or the record's own unsaved one while not owned.
    /// Valid until data.powerUpSaveData next changes.
    PowerUpSaveData& GetDataObject();
    /// Its entry is in the save record.
    bool IsOwned();
    int GetLevel();
    /// start + step × the player's level.
    float GetValue();
    /// start + step × (level + 1).
    float GetNextLevelValue();
    /// (max − start) / step truncated towards zero; 0 for a step of 0.
    int MaxLevel() const;
    bool IsMax();
    /// Owned: bones and badges of level + 1. Not owned: the unlock, `cost` bolts plus
    /// the badges of level + 1.
    Cost GetNextLevelCost();
    /// Price of level n in bones (the upgrade lines' growing-table rule).
    float CalculateUpgradeBones(int level) const;
    /// `cost` while not owned, 0 once owned (power-up levels cost no bolts).
    float CalculateUpgradeBolts(int level);
    /// Price of level n in badges (the last table entry repeats).
    float CalculateUpgradeBadge(int level) const;
    /// Spends the next price and calls UpgradeLevel when the wallet can afford it.
    /// True when it was bought.
    bool BuyIncrease();
    /// Owned: raises the level. Not owned: the first purchase, which appends the entry
    /// (level 0) to the save record and equips it while fewer than five are equipped.
    /// Then raises "PowerUp." + id with this record as a `PowerUpData*` payload, and
    /// "PowerUp." + id without payload.
    void UpgradeLevel();
    /// Equip slot, -1 when not equipped.
    int GetIndex();
    /// Moves it to slot i (dragging between slots); nothing else changes.
    void SetIndex(int i);
    /// Equips it in the lowest slot no equipped owned power-up holds (slot 0 when all
    /// five are held); raises "PowerUp.Update". Callers keep the limit of five.
    void Equip();
    /// Not equipped, slot -1; raises "PowerUp.Update".
    void Unequip();
    bool IsEquiped();

private:
    int _building = -1;  ///< not used by power-ups; kept so documents round-trip
    // The owned entry as an index into data.powerUpSaveData, checked against the id at
    // every use, so it stays right when the list grows or the record is replaced.
    int _upgradeIndex = -1;
    // The entry of a power-up not bought yet (or of any while there is no data manager).
    std::optional<PowerUpSaveData> _unowned;
};

}  // namespace dusk::game
