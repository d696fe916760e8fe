#pragma once
// The battle-speed button: shown during a wave once the player has reached the
// setting's wave; each press steps through the configured speed factors.
// Outside a wave the game runs at 1; the chosen step is kept for the next wave.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class GameObject;
class Label;
}  // namespace dusk

namespace dusk::game {

class UISidebarTimeSpeed : public Component {
public:
    /// The template that makes it (registered with the game's templates).
    static constexpr const char* kTemplateName = "TimeSpeed";
    Ref<GameObject> buttonSpeed;
    Ref<Label> textTimerSpeed;
    /// Index into the setting's speed factors; not saved.
    int selectedTime = 0;

    void UpdateState();
    /// The button's action: the next speed factor, wrapping to the first.
    void CycleTimeModifier();
    void AddTimeSpeed();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowFactor(int factor);
};

}  // namespace dusk::game
