#pragma once
// One cell of the town grid: its state (OFF, EXTEND, ON, BUILT) and what each
// shows, the collider the pointer finds while no building stands on it, its
// build restriction, and its build menu. The spot grid creates and evaluates
// the spots; the building manager places buildings on them.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/Buildings/BuildRestriction.h"
#include "game/Buildings/SpotState.h"

namespace dusk {
class Collider2D;
}

namespace dusk::game {

class BuildSelection;

class BuildingSpot : public Component {
public:
    Ref<Collider2D> collider;
    /// The build menu (carries the BuildSelection); made the first time it opens.
    Ref<GameObject> buildingSelection;
    /// Two alternative menu objects; only ever hidden.
    Ref<GameObject> buildingSelectionLeft, buildingSelectionRight;
    /// Marker shown while ON; marker shown while EXTEND.
    Ref<GameObject> buildSpot, extendSpot;
    int x = 0;
    int y = 0;
    /// Index in the building manager's spot list.
    int buildingSlot = 0;
    SpotState spotState = SpotState::OFF;
    BuildRestriction buildRestriction = BuildRestriction::None;

    void Setup(int x, int y, int buildingSlot, SpotState spotState);
    /// The single place where the state changes.
    void UpdateStatus(SpotState spotState);
    bool CanBuild() const { return spotState == SpotState::ON; }
    /// Any of the three menu objects is shown.
    bool IsShowingBuildingSelection() const;
    /// Opens the build menu of an ON spot.
    void ShowBuildingSelection();
    void CloseBuildingSelection();
    /// Offers the spot for unlocking (raises "BuildingSpot.Extend" with this spot).
    void ExtendSpot();
    /// Disables the collider and hides the three menu objects.
    void Hide();
    void BuildTower();
    void BuildHut();
    void BuildWall();
    /// The menu, or nullptr before it first opened.
    BuildSelection* Selection() const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSpotOpen(BuildingSpot* spot);
    Routine RestoreFrameRateLater();
    void EnsureSelection();
};

}  // namespace dusk::game
