#pragma once
// The start-wave button: "Wave N" (or "Start wave N" when waves do not follow
// each other) and its tooltip; a press starts the run and hides the button.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Button;
class GameObject;
class Label;
}  // namespace dusk

namespace dusk::game {

class ButtonWave : public Component {
public:
    Ref<Label> textWave;
    Ref<GameObject> toolTip;
    Ref<Label> textToolTip;

    void UpdateData();
    /// The button's action.
    void StartWave();
    void HideToolTip();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace dusk::game
