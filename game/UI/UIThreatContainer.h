#pragma once
// Shows the threat bar while a wave runs and takes it away at the wave's end or
// the game over.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class UIThreatLevel;

class UIThreatContainer : public Component {
public:
    Ref<UIThreatLevel> threatLevel;

    void OnWaveStart();
    void OnWaveEnd();

protected:
    void Awake() override;
};

}  // namespace dusk::game
