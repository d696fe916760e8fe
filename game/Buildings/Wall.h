#pragma once
// A wall: a one-cell barrier, active as soon as it stands. It joins its
// neighbours by showing the shape variant whose connections match the walls
// beside it, and its health follows the "wall_hp" upgrade line.
#include <vector>

#include "game/Buildings/Building.h"
#include "game/Buildings/WallObject.h"

namespace dusk::game {

class Wall : public Building {
public:
    /// The shape variants, in WallType order; index 6 is the fallback.
    std::vector<WallObject> walls;
    Ref<GameObject> deleteObject;

    Wall() : Building(BuildingType::Wall) {}

    /// Shows the variant that matches the standing walls on the four sides.
    void FindCorrectWall();
    /// Every standing side neighbour re-matches its shape.
    void SetCorrectNeighboursWall();
    /// Full health = the "wall_hp" line's value.
    void SetWallHealth();
    void SetMaxHealth();
    /// The variant shown now, or nullptr.
    const WallObject* ActiveWallObject() const;

    void Hit(float damage, Enemy* attacker) override;
    void BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                           bool playDestroyedSound) override;
    void SetState(BuildingState newState) override;
    void BuildingClicked() override;
    void RemoveBuilding(bool removeSpecials) override;
    /// The delete button: its spot turns ON and the confirmation is asked for
    /// ("Building.Delete" with this building).
    void DestroyWall();
    /// A delete that was not confirmed: the spot is BUILT again.
    void CancelDelete();
    void HideDeleteObject();

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Activate(int index);
    Routine HideDeleteLater();

    int _active = -1;
    RoutineHandle _deleteHide;
};

}  // namespace dusk::game
