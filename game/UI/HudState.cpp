/*
 * Reads the run's state from the live WaveManager, so callers need not handle its absence: they
 * get a saved value, 0 or false instead. StartRun is the one function here that changes the run.
 */
#include "game/UI/HudState.h"

#include "engine/core/Log.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"

namespace dusk::game {

int HighestWave() {
    // The live manager takes precedence; the save is read when there is none.
    if (const WaveManager* waves = WaveManager::Instance.Get()) return waves->HighestWave();
    const SaveData* save = CurrentData::Save();
    return save ? save->highestWave : 0;
}

int CurrentWave() {
    if (const WaveManager* waves = WaveManager::Instance.Get()) return waves->Wave();
    const SaveData* save = CurrentData::Save();
    return save ? save->wave : 0;
}

int NextWave() {
    return CurrentWave() + 1;
}

bool TutorialMode() {
    return false;
}

int EnemiesInWave() {
    const WaveManager* waves = WaveManager::Instance.Get();
    return waves ? waves->enemiesInWave : 0;
}

bool IsGameOver() {
    const WaveManager* waves = WaveManager::Instance.Get();
    return waves && waves->IsGameOver();
}

bool StartRun() {
    WaveManager* waves = WaveManager::Instance.Get();
    if (!waves) {
        Log::Info("hud", "no wave manager: the wave button starts nothing");
        return false;
    }
    // The manager's own result is not checked: true means that it was asked to start.
    waves->StartFirstWave();
    return true;
}

}  // namespace dusk::game
