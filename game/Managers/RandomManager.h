#pragma once
// Reproducible random values: every draw re-seeds the shared generator with
// the next seed, so the n-th draw of a run is always the same.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class RandomManager : public Component {
public:
    static inline Ref<RandomManager> Instance;

    /// Advances the seed, re-seeds the shared generator with it, returns a value in [0, 1].
    float RandomValue();
    int Seed() const { return _seed; }

protected:
    void Awake() override;

private:
    int _seed = 0;
};

}  // namespace dusk::game
