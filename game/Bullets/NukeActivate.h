#pragma once
// The nuke's launch at the chosen hut, from the object pool: shown at the hut,
// it plays "sfx-nuclear-launch"; its launch animation calls ActivateNuke, which
// sends one pooled "NukeBomb" (100 damage) on its way, and ends with Hide.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class NukeActivate : public Component {
public:
    static constexpr float kBombDamage = 100.0f;

    /// Plays "Launch" from its start each time it is shown.
    Ref<Animator> animator;

    void ActivateNuke();
    void Hide();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    const char* _lastSound = "";
};

}  // namespace dusk::game
