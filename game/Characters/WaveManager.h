#pragma once
// Runs and waves: which wave is running and whether the town still stands.
// This holds the run state other parts query; the wave flow builds on it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class WaveManager : public Component {
public:
    static inline Ref<WaveManager> Instance;

    /// Bones collected from kills in the run.
    float collectedGold = 0.0f;

    /// True while a wave is running (zombies spawning or alive).
    bool IsWaveActive() const { return _isWaveActive; }

protected:
    void Awake() override;

    bool _isWaveActive = false;

    friend class WaveManagerTestAccess;
};

}  // namespace dusk::game
