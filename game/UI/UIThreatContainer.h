#pragma once
// Shows the threat bar while a wave runs and takes it away at the wave's end or
// the game over.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class UIThreatLevel;

class UIThreatContainer : public Component {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "ThreatContainer";
    Ref<UIThreatLevel> threatLevel;

    void OnWaveStart();
    void OnWaveEnd();

protected:
    void Awake() override;
};

}  // namespace dusk::game
