#pragma once
// The town's shooting building as the town sees it: a building with a level,
// its build time and health from the configuration, and one visual per level.
// Its range, targets and shots build on this.
#include <vector>

#include "game/Buildings/Building.h"

namespace dusk::game {

class Tower : public Building {
public:
    /// One visual per tower level, in level order; the level's own is shown.
    std::vector<Ref<GameObject>> levelVisuals;

    Tower() : Building(BuildingType::Tower) {}

    void RemoveBuilding(bool removeSpecials) override;
    void SetState(BuildingState newState) override;
    /// Sets the level and shows its visual.
    void ApplyLevel(int level);
    /// Health = the "tower_hp" line's value.
    void UpdateHealth();
    /// The player's aim point during a wave; (0, 0) for none.
    void SetShootingFocus(Vector2 point) { _shootingFocusPoint = point; }
    void ClearShootingFocus() { _shootingFocusPoint = {}; }
    Vector2 ShootingFocus() const { return _shootingFocusPoint; }

protected:
    void Awake() override;

private:
    Vector2 _shootingFocusPoint;
};

}  // namespace dusk::game
