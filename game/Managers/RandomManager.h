#pragma once
// Reproducible random values: every draw re-seeds the shared generator with
// the next seed, so the n-th draw of a run is always the same. It also holds
// the run's seed and re-seeds the shared generator at each wave start, so a
// wave draws the same numbers whatever came before it (a restarted game too).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class RandomManager : public Component {
public:
    static inline Ref<RandomManager> Instance;

    /// Advances the seed, re-seeds the shared generator with it, returns a value in [0, 1].
    float RandomValue();
    int Seed() const { return _seed; }

    /// The seed of this run of the program (the one the shared generator started from).
    static void SetRunSeed(int32_t seed) { _runSeed = seed; }
    static int32_t RunSeed() { return _runSeed; }
    /// The seed wave `wave` starts from: a mix of the run's seed and the wave number.
    static int32_t WaveSeed(int wave);
    /// Re-seeds the shared generator with WaveSeed(wave); called as a wave starts.
    static void SeedWave(int wave);

protected:
    void Awake() override;

private:
    int _seed = 0;
    static inline int32_t _runSeed = 0;
};

}  // namespace dusk::game
