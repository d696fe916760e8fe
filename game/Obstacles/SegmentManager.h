#pragma once
// The spot grid: creates one spot per grid cell once the data is loaded, gives
// a new town its starting area (restrictions and six random walls), re-evaluates
// every spot whenever the town changes, offers the locked spots touching the
// town for unlocking, and unlocks them. A scene singleton of the game scene.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace dusk::game {

class BuildingSpot;

class SegmentManager : public Component {
public:
    static inline Ref<SegmentManager> Instance;

    /// World units between two spots on both axes.
    static constexpr float kCellSize = 0.77f;

    /// Template the spots are made from.
    std::string spotTemplate = "BuildingSpot";
    /// Parent of every spot; the manager's own object when unset.
    Ref<GameObject> spotContainer;

    /// A grid pass one frame from now (creation, starting area, evaluation).
    void CreateBuildingSpots();
    /// Evaluates every spot once, then starts an extension pass.
    void CheckAvailableSpots();
    /// An extension pass one frame from now (from wave 2 on, outside waves).
    void ShowSpotsWithExtendedOnes();
    /// Some of the eight neighbour cells holds an ON or BUILT spot.
    bool HasNeighbourSpotForBuild(int x, int y) const;
    /// Bolts that unlock `spot` (by its ring); -1 when the configuration prices nothing.
    int SpotPrice(const BuildingSpot& spot) const;
    /// Unlocks an EXTEND spot: ON, remembered in the save, "Spot.Unlocked". False (and
    /// nothing done) for a spot in any other state.
    bool UnlockSpot(BuildingSpot& spot);
    bool IsInited() const { return _inited; }

    /// The grid's first column and row for the configured size (truncating toward zero).
    static int FirstCell(int count) { return (1 - count) / 2; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    Routine DelayCreateBuildingSpots();
    Routine DelayShowSpotsWithExtendedOnes();
    void CreateGrid();
    void SetStartSpots();
    void SetBuildRestrictions();
    void PlaceStartingWalls();
    void OnDataLoaded();

    bool _inited = false;
};

}  // namespace dusk::game
