#pragma once
// The build menu of one spot: three buttons (tower, hut, wall) with their
// disabled overlays, enabled by the spot's restriction and the free farmers.
// It floats over its spot on the interface canvas.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk {
class Button;
}

namespace dusk::game {

class BuildingSpot;

class BuildSelection : public Component {
public:
    /// The menu body.
    Ref<GameObject> selection;
    Ref<Button> buttonTower, buttonHut, buttonWall;
    Ref<GameObject> towerDisabled, hutDisabled, wallDisabled;
    Ref<GameObject> objTooltip;
    Ref<BuildingSpot> parentSpot;

    /// Builds the menu object for `spot` under `canvas` (hidden).
    static BuildSelection& Create(GameObject& canvas, BuildingSpot& spot);

    /// Decides the buttons and shows or hides the menu.
    void Open();
    /// The availability rule (restriction and free farmers).
    void UpdateAvailability();
    void ToggleButtons(bool tower, bool hut, bool wall);
    /// Opens the troops popup and hides the menu.
    void BuyWorker();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void OnWorkersChange();
};

}  // namespace dusk::game
