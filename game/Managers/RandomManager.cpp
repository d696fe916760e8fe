/*
 * Draws come from the shared generator right after it is re-seeded, either from a counter kept per
 * instance or from a hash of the run seed and wave number. Both routes overwrite the generator's
 * state, so the latest call decides what follows.
 */
#include "game/Managers/RandomManager.h"

#include "engine/core/Random.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

void RandomManager::Awake() {
    SetupSingleton(this, Instance, false);
}

float RandomManager::RandomValue() {
    // Incremented before use, so the first draw seeds with 1.
    ++_seed;
    Random::InitState(_seed);
    return Random::Value();
}

int32_t RandomManager::WaveSeed(int wave) {
    // splitmix64's finaliser: neighbouring seeds and waves give unrelated streams.
    uint64_t z = (static_cast<uint64_t>(static_cast<uint32_t>(_runSeed)) << 32) ^
                 static_cast<uint32_t>(wave);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<int32_t>(static_cast<uint32_t>(z));
}

void RandomManager::SeedWave(int wave) {
    Random::InitState(WaveSeed(wave));
}

}  // namespace dusk::game
