#include "game/Characters/WaveManager.h"

#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

void WaveManager::Awake() {
    SetupSingleton(this, Instance, false);
}

}  // namespace dusk::game
