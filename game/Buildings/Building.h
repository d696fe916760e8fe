#pragma once
// The common base of towers, huts and walls: the spot it stands on, its state
// (under construction, active, destroyed), construction progress, health and
// its bar, hold-to-repair during a wave, drag and drop between waves, and the
// removal one second after destruction. The kinds override the virtual steps.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/Buildings/BuildingState.h"
#include "game/Buildings/BuildingType.h"
#include "game/Targetable.h"

namespace dusk {
class Collider2D;
}

namespace dusk::game {

class BuildingSpot;
class WorldBar;

class Building : public Targetable {
public:
    /// Health-bar holder, shown while the building is damaged.
    Ref<GameObject> hpContainer;
    Ref<WorldBar> hpBar;
    /// Construction progress 0..1.
    Ref<WorldBar> progressSlider;
    /// The visual of each state; any may be absent.
    Ref<GameObject> buildingActive, buildingBuilding, buildingDestroyed;
    /// What the pointer and the zombies hit.
    Ref<Collider2D> collider;
    bool movingToOriginalSpot = false;
    /// Glide speed back to the spot, world units per second.
    float moveBackSpeed = 10.0f;
    /// Seconds of work needed.
    float buildTime = 5.0f;

    void Hit(float damage, Enemy* attacker) override;
    void Die() override;
    /// A press and release that was no drag (towers: their popup; huts and walls: delete button).
    virtual void BuildingClicked() {}
    /// Fill = health / maximum health; the holder shows while below full, unless dead.
    virtual void UpdateHealthBar();
    /// Destroyed state now; one second later the object goes and, with `updateStatus`,
    /// its spot turns from BUILT to ON.
    virtual void BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                                   bool playDestroyedSound);
    /// Takes the building out of the manager's lists.
    virtual void RemoveBuilding(bool /*removeSpecials*/) {}
    /// Sends sheltered farmers out (huts).
    virtual void WorkersFlee(bool /*panicMode*/) {}
    virtual void SetState(BuildingState newState);

    /// Adds seconds of construction work; completes the building once they reach buildTime.
    void AddBuildTime(float amount);
    void SetProgressSlider(float amount);
    /// Farmers whose building is this one.
    int GetWorkerCount() const;

    BuildingState State() const { return _state; }
    BuildingType Type() const { return _type; }
    int Level() const { return _level; }
    float BuiltTime() const { return _builtTime; }
    BuildingSpot* Spot() const { return _buildingSpot.Get(); }
    /// Dead or in state Destroyed: no longer part of the town.
    bool IsGone() const { return Died() || _state == BuildingState::Destroyed; }
    /// Dragging is allowed while the tutorial is not running.
    bool DragAllowed() const;
    bool IsDragging() const { return _drag; }
    bool IsRepairing() const { return _repairing; }

    /// Links the building to its spot (the manager does this at placement and on a drop).
    void SetSpot(BuildingSpot* spot);
    void SetLevel(int level);

    /// The pointer went down on the building at world point `world`.
    void PointerDown(Vector2 world);
    /// The pointer that went down on it came up at world point `world`.
    void PointerUp(Vector2 world);

    void Describe(nlohmann::json& out) const override;

protected:
    explicit Building(BuildingType type) : _type(type) {}
    void Update() override;
    /// Full health now (the kinds call it when they set their health up).
    void SetHealth(float maxHealth);

    float _clickAllowedTime = 0.15f;
    int _level = 1;
    float _builtTime = 0.0f;
    bool _drag = false;
    bool _clicked = false;
    bool _repairing = false;
    Vector3 _offset;
    float _clickTimer = 0.0f;
    Ref<BuildingSpot> _buildingSpot;
    BuildingState _state = BuildingState::Building;
    BuildingType _type;

private:
    Routine RepairLoop();
    Routine RemoveAfterDelay(bool removeSpecials, bool updateStatus);
    void Drop(Vector2 world);
    void Glide();

    RoutineHandle _repairRoutine;
    bool _removing = false;
};

}  // namespace dusk::game
