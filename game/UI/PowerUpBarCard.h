#pragma once
// One card of the in-run power-up bar. It owns its PowerUp, shows the power-up's
// icons, name and energy price, and each frame works out whether a tap may
// activate it: enough energy (or running), the building its own effect needs
// (each card asks for its own building, so a town without huts still shows the
// wall cards' requirement), no other tower power-up running. A tap that may activate it calls the
// power-up manager. The tutorial's power-up step is reached through `tutorial`, empty until the
// tutorial exists.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace dusk

namespace dusk::game {

class PowerUp;
class PowerUpData;

class PowerUpBarCard : public Component {
public:
    static constexpr const char* kTemplateName = "PowerUpBarCard";
    /// Icons are loaded by name: prefix + the power-up's id.
    static constexpr const char* kIconPrefix = "Icons/Powerups/icon_powerup_";
    static constexpr const char* kBackgroundPrefix = "Icons/Powerups/background_powerup_";
    /// Translation keys of the building requirements.
    static constexpr const char* kNeedsHut = "powerup.needs_hut";
    static constexpr const char* kNeedsWall = "powerup.needs_wall";
    static constexpr const char* kNeedsTower = "powerup.needs_tower";

    /// The tutorial's power-up step; every member may be empty.
    struct TutorialHooks {
        /// The tutorial waits at its EXECUTE_POWER_UP step.
        std::function<bool()> atExecutePowerUp;
        /// Finishes the step after `wait` seconds.
        std::function<void(float wait)> finishStep;
        /// Counts one target of the step after `wait` seconds.
        std::function<void(float wait)> incTarget;
        /// The tap at the step: game speed back to 1 and the tutorial's slow-down cleared.
        std::function<void()> resetSpeed;
        /// The tutorial pointer's animation speed back to 1.
        std::function<void()> resetPointer;
    };
    static inline TutorialHooks tutorial;

    Ref<Image> iconBackground;
    Ref<Image> icon;
    /// The price object (energy icon and priceText).
    Ref<GameObject> cost;
    Ref<Label> nameText;
    Ref<Label> priceText;
    /// Time left of a running power-up, 1 at the tap down to 0.
    Ref<Image> progressImage;
    Ref<Label> textNeedsBuilding;
    /// Shown over the card while it is disabled.
    Ref<GameObject> disabledVeil;
    /// Shown around the card while its power-up runs.
    Ref<GameObject> activeFrame;
    Ref<Button> button;

    /// Seconds since the tap, while running.
    float duration = 0.0f;
    /// Set for the first run of a player with one power-up: a running card then stays
    /// disabled until the tutorial's power-up step clears it.
    bool forceDisable = false;

    /// Makes the card's tree under `root` and adds the component.
    static PowerUpBarCard& Build(GameObject& root);

    /// Shows `data` (none: an empty card with no price or icons).
    void Setup(PowerUpData* data, bool forceDisable);

    /// The press: activates when it may (see WhyNot), as the player's tap does.
    void Tap();
    /// Why a tap would not activate it now; empty when it would. For the console.
    std::string WhyNot() const;

    const std::shared_ptr<PowerUp>& GetPowerUp() const { return _powerUp; }
    /// The "Energy" state: affordable, or running.
    bool IsEnergyOn() const { return _energyOn; }
    /// Disabled now: not affordable, a building missing or another tower power-up on.
    bool IsDisabled() const;
    /// The requirement's translation key, or none.
    const char* Requirement() const { return _requirement; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    /// Works out the card's state and shows it.
    void Refresh();
    int Price() const;
    static int Energy();
    const char* FindRequirement() const;
    bool BlockedByTowerPowerUp() const;
    void OnBecameEnabled();
    void Show();

    std::shared_ptr<PowerUp> _powerUp;
    bool _energyOn = false;
    bool _wasEnergyOn = false;
    const char* _requirement = nullptr;
    bool _blockedByTower = false;
};

}  // namespace dusk::game
