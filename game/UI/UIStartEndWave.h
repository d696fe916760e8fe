#pragma once
// The start-of-wave banner: the wave's number counting up, shown for a moment
// when a wave starts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class GameObject;
class Label;
}  // namespace dusk

namespace dusk::game {

class UIStartEndWave : public Component {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "StartEndWave";
    /// Seconds the banner stays (game time, like the wave it announces).
    static constexpr float kShowSeconds = 2.0f;

    Ref<GameObject> startWave;
    Ref<Label> textStartWave;

    void OnWaveStart();

protected:
    void Awake() override;

private:
    Routine HideLater();
};

}  // namespace dusk::game
