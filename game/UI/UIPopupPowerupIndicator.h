#pragma once
// The introduction of a power-up as it is triggered: its icons and name over
// the map for a moment. It takes no input, so play goes on under it, and hides
// itself; the power-up manager hides it at once when the next one starts.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/UI/UIPopup.h"

namespace dusk {
class Image;
class Label;
}  // namespace dusk

namespace dusk::game {

class PowerUp;

class UIPopupPowerupIndicator : public UIPopup {
public:
    static constexpr const char* kTemplateName = "PowerupIndicatorPopup";
    static constexpr const char* kConfirmSound = "ui-special-ability-confirm";
    /// Seconds of game time it stays up.
    static constexpr float kShowSeconds = 1.6f;

    Ref<Image> icon;
    Ref<Image> iconBackground;
    Ref<Label> textName;

    /// Makes the popup's tree under `root` (hidden) and adds the component.
    static UIPopupPowerupIndicator& Build(GameObject& root);

    /// Shows `powerUp`'s icons and name, with the confirm sound.
    void Setup(const PowerUp& powerUp);
    void PlayOpenSound() override;

private:
    Routine HideLater();
};

}  // namespace dusk::game
