#pragma once
// The owner of the town: places towers, huts and walls on spots, restores the
// saved town when the grid is ready and after a wave, answers the town's
// queries, assigns new buildings to the closest free farmer, picks the nuke
// hut, lets a tap aim the towers during a wave and captures the town into the
// save. A scene singleton of the game scene.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace dusk {
class Collider2D;
class Transform;
}  // namespace dusk

namespace dusk::game {

class Building;
class BuildingSpot;
class Hut;
class PowerUp;
class Tower;
class Wall;
struct SaveData;

class BuildingManager : public Component {
public:
    static inline Ref<BuildingManager> Instance;

    /// Template names of the three kinds (registered by the game scene's templates).
    std::string towerTemplate = "Tower";
    std::string hutTemplate = "Hut";
    std::string wallTemplate = "Wall";
    /// Parent of every created building; the manager's own object when unset.
    Ref<GameObject> buildingContainer;
    /// The interface canvas the spots' build menus float on.
    Ref<GameObject> menuCanvas;
    /// Marker shown where a tap during a wave aimed at no tower.
    Ref<GameObject> outOfRangeTarget;
    /// The hut that launches the next nuke, or none.
    Ref<Hut> nukingHut;

    Tower* BuildTower(BuildingSpot& spot, int level, bool assignWorker);
    Hut* BuildHut(BuildingSpot& spot, bool assignWorker);
    Wall* BuildWall(BuildingSpot& spot, bool checkNeighbours);
    void RemoveTower(Tower& tower);
    void RemoveHut(Hut& hut);
    void RemoveWall(Wall& wall);

    /// Restores the saved town (on "Segment.Inited").
    void LoadLevel();
    /// The same after a wave: brings back what the wave destroyed.
    void Rebuild();
    /// Every wall re-matches its shape, then its neighbours'.
    void UpdateWalls();

    Building* FindClosestBuilding(Vector3 position, bool includeWalls) const;
    Building* FindFarestBuilding(Vector3 position, bool includeWalls) const;
    Building* FindClosestWall(Vector3 position) const;
    Building* FindClosestTower(Vector3 position) const;
    Building* FindClosestHut(Vector3 position) const;
    Hut* FindClosestHut(const Transform& transform) const;
    Hut* FindClosestFreeHut(const Transform& transform) const;
    /// The spot closest to `position` other than `current`, any state.
    BuildingSpot* FindClosestBuildingSpot(const BuildingSpot* current, Vector3 position) const;
    std::vector<Hut*> GetActiveHuts() const;
    int GetTotalHutCapacity() const;
    bool HutExists() const;
    int CountActiveTowers() const;
    /// Mean position of every building in any state; (0, 0, 0) when there is none.
    Vector3 GetTownCenter(bool includeWalls) const;
    /// Distance from the centre to the farthest active building; 1 when there is none.
    float GetTownRadius() const;
    /// The first building waiting for a builder nobody shown is assigned to; walls never.
    Building* FindBuildingToBuild() const;
    /// The closest available farmer builds `building`; nobody when none is free.
    void FindClosestAvailableWorker(Building& building);
    void SetRandomHutForNuke();
    /// Shows the out-of-range marker at (x, y) for 1.75 s.
    void ShowOutOfRangeTowerTarget(float x, float y);

    /// The building standing on `spot` that is still part of the town, or nullptr.
    Building* BuildingOn(const BuildingSpot& spot) const;
    /// The spot at grid cell (x, y), or nullptr.
    BuildingSpot* SpotAt(int x, int y) const;
    /// The wall standing at grid cell (x, y) that still counts as a neighbour, or nullptr.
    Wall* WallAt(int x, int y) const;
    /// Adds a spot to the grid list; its slot is its index (the spot grid calls this).
    void AddSpot(BuildingSpot& spot);
    const std::vector<Ref<BuildingSpot>>& Spots() const { return _buildingSpots; }
    const std::vector<Ref<Building>>& Buildings() const { return _buildings; }
    const std::vector<Ref<Tower>>& Towers() const { return _towers; }
    const std::vector<Ref<Hut>>& Huts() const { return _huts; }
    const std::vector<Ref<Wall>>& Walls() const { return _walls; }

    /// Replaces the record's building and farmer lists with the town as it stands
    /// (nothing when the town holds no building).
    void CaptureTown(SaveData& data) const;

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class T>
    T* Place(const std::string& templateName, BuildingSpot& spot);
    void Restore();
    void AimTowers(Vector2 screen);
    Routine HideMarkerLater();
    void OnSegmentInited();
    void OnPowerUpActive(PowerUp* powerUp);
    void IndexWalls();
    void EnsureSpotGrid() const;
    int GridIndex(int x, int y) const;

    std::vector<Ref<Building>> _buildings;
    std::vector<Ref<Tower>> _towers;
    std::vector<Ref<Hut>> _huts;
    std::vector<Ref<Wall>> _walls;
    std::vector<Ref<BuildingSpot>> _buildingSpots;
    // Spots by grid cell, for neighbour look-ups without a scan.
    mutable std::vector<BuildingSpot*> _spotGrid;
    mutable int _gridMinX = 0, _gridMinY = 0, _gridWidth = 0, _gridHeight = 0;
    mutable bool _spotGridDirty = false;
    // While UpdateWalls runs: the standing wall of each cell of _spotGrid.
    std::vector<Wall*> _wallGrid;
    bool _wallGridValid = false;
    Vector2 _mouseDownPosition;
    RoutineHandle _pendingHide;
    std::vector<Collider2D*> _aimScratch;
};

}  // namespace dusk::game
