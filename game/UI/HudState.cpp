#include "game/UI/HudState.h"

#include "engine/core/Log.h"
#include "game/Characters/WaveManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/SaveData.h"

namespace dusk::game {

int HighestWave() {
    const SaveData* save = CurrentData::Save();
    return save ? save->highestWave : 0;
}

int CurrentWave() {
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
    return 0;
}

bool IsGameOver() {
    return false;
}

bool StartRun() {
    if (!WaveManager::Instance) {
        Log::Info("hud", "no wave manager: the wave button starts nothing");
        return false;
    }
    Log::Info("hud", "the wave manager cannot start runs in this build");
    return false;
}

}  // namespace dusk::game
