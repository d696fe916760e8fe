/*
 * Sells the next raise of the minimum tower level. Progress is held only in the save's
 * minTowerLevel, and the step is worked out from it on each call, so NextStep moves on as soon as
 * Upgrade has written the new level. Upgrade makes its checks before it changes anything, then
 * pays, raises the level, lifts the towers and saves.
 */
#include "game/Buildings/TowerLevelUpgrader.h"

#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/TowerStats.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Managers/WalletManager.h"

namespace dusk::game {

const TowerLevelUpgrade* TowerLevelUpgrader::NextStep() {
    const SettingsData* settings = CurrentData::Settings();
    const SaveData* save = CurrentData::Save();
    if (!settings || !save || !settings->towerLevelUpgrade) return nullptr;
    // An absent save member reads as 0: that is level 1, the list's first step.
    const int level = TowerStats::ClampLevel(save->minTowerLevel);
    const auto& steps = *settings->towerLevelUpgrade;
    // With three steps, level 3 takes steps[2] and level 4 is past the end.
    if (static_cast<size_t>(level) > steps.size()) return nullptr;
    return &steps[static_cast<size_t>(level - 1)];
}

bool TowerLevelUpgrader::CanUpgrade() {
    const TowerLevelUpgrade* step = NextStep();
    const SaveData* save = CurrentData::Save();
    return step && save && save->highestWave >= step->minWave;
}

bool TowerLevelUpgrader::Upgrade() {
    if (!CanUpgrade()) return false;
    // CanUpgrade has just found both the step and the save, so neither is tested again here.
    const TowerLevelUpgrade& step = *NextStep();
    WalletManager* wallet = WalletManager::Instance.Get();
    const float price = static_cast<float>(step.price);
    if (!wallet || !wallet->HasBolts(price)) return false;
    wallet->SpendBolts(price);
    SaveData& save = *CurrentData::Save();
    // The clamp comes before the addition: a stored 0 counts as level 1 and becomes 2, not 1.
    save.minTowerLevel = TowerStats::ClampLevel(save.minTowerLevel) + 1;
    if (BuildingManager* town = BuildingManager::Instance.Get())
        for (const Ref<Tower>& tower : town->Towers())
            if (tower && tower->State() == BuildingState::Active &&
                tower->Level() < save.minTowerLevel)
                tower->ApplyLevel(save.minTowerLevel);
    if (DataManager* dm = DataManager::Instance.Get()) dm->SaveLevel();
    return true;
}

}  // namespace dusk::game
