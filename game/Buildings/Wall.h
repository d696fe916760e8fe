#pragma once
// A wall: a one-cell barrier, active as soon as it stands. It joins its
// neighbours by showing the shape variant whose connections match the walls
// beside it, and its health follows the "wall_hp" upgrade line. With the
// molotov power-up it shows its fire-bottle thrower.
#include <vector>

#include "game/Buildings/Building.h"
#include "game/Buildings/WallObject.h"

namespace dusk::game {

class MolotovkaRange;
class PowerUp;

class Wall : public Building {
public:
    /// The shape variants, in WallType order; index 6 is the fallback.
    std::vector<WallObject> walls;
    Ref<GameObject> deleteObject;
    /// The fire-bottle thrower, hidden until the molotov power-up runs.
    Ref<MolotovkaRange> molotovkaRange;
    /// Longest random wait before the thrower shows (walls throw out of step).
    static constexpr float kMaxMolotovDelay = 0.5f;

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
    /// "PowerUp.Activate" with "molotov": the thrower shows after a random delay.
    void ActivatePowerUp(PowerUp* powerUp);
    /// "PowerUp.Deactivate" with "molotov": hidden, and a pending show is cancelled.
    void DeactivatePowerUp(PowerUp* powerUp);

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    void Activate(int index);
    Routine HideDeleteLater();
    Routine ShowMolotovLater(float delay);

    int _active = -1;
    RoutineHandle _deleteHide;
    RoutineHandle _molotovShow;
};

}  // namespace dusk::game
