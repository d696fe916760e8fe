#include "game/Managers/RandomManager.h"

#include "engine/core/Random.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

void RandomManager::Awake() {
    SetupSingleton(this, Instance, false);
}

float RandomManager::RandomValue() {
    ++_seed;
    Random::InitState(_seed);
    return Random::Value();
}

}  // namespace dusk::game
