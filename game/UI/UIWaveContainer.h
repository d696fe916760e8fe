#pragma once
// Holds the start-wave button and shows it whenever no wave runs (in tutorial
// mode only on the tutorial's start-wave steps) and hides it while one does.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class GameObject;
}

namespace dusk::game {

class UIWaveContainer : public Component {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "WaveContainer";
    Ref<GameObject> buttonWave;

    void ShowWaveButton();
    /// Hides it once a wave runs, however the wave was started.
    void HideWaveButton();

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace dusk::game
