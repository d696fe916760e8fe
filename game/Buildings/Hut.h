#pragma once
// A hut: a building that shelters the farmers who live in it during a wave.
// Its door stays open while someone of the hut is still outside; between waves
// everyone comes out. A click shows its delete button for two seconds. It
// carries a fan for the fan power-up and, when the town draws it, the launcher
// of the nuke power-up.
#include <memory>

#include "game/Buildings/Building.h"

namespace dusk {
class Animator;
}

namespace dusk::game {

class PowerUp;
class Ventilator;

class Hut : public Building {
public:
    /// The door open and closed pictures (the animator's Active flag).
    Ref<GameObject> doorOpen, doorClosed;
    /// Where a farmer waits outside, the doorway, the barrow drop, the shelter wait point.
    Ref<GameObject> pointOutside, pointInside, pointDrop, pointWait;
    Ref<GameObject> deleteObject;
    /// The nuke launcher on the roof; hidden until used.
    Ref<GameObject> nukeLauncher;
    /// The launcher's animation (bool "Open"); its events start the throws and hide it.
    Ref<Animator> nukeAnimator;
    Ref<Ventilator> ventilator;
    /// The nuke activation being launched, held until its throws are done.
    std::shared_ptr<PowerUp> nukePowerUp;
    /// Seconds between two nukes of one activation.
    static constexpr float kNukeInterval = 1.4f;

    Hut() : Building(BuildingType::Hut) {}

    /// Fewer farmers live here than the "hut_capacity_population" line allows.
    bool HasCapacity() const;
    void SetMaxHealth();
    /// Door open unless a wave runs and everyone of the hut is inside; between waves
    /// everyone hiding comes out.
    void SetActiveState();
    bool IsDoorOpen() const { return _doorOpen; }
    void WorkersFlee(bool panicMode) override;
    void SetState(BuildingState newState) override;
    void BuildingClicked() override;
    void RemoveBuilding(bool removeSpecials) override;
    /// The delete button: asks for confirmation ("Building.Delete" with this building).
    void DestroyHut();
    void HideDeleteObject();
    /// "PowerUp.Activate": the fan opens; the drawn nuke hut opens its launcher.
    void OnPowerUpActive(PowerUp* powerUp);
    /// "PowerUp.Deactivate": the fan closes.
    void OnPowerUpDeactive(PowerUp* powerUp);
    /// The launcher's animation asks for the throws: the whole part of the nuke's value.
    void StartThrowingNukes();
    /// One pooled "NukeActivate" at the hut.
    void ThrowNuke();
    /// Nukes thrown since the scene began (console and tests).
    int NukesThrown() const { return _nukesThrown; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine DoorLoop();
    Routine HideDeleteLater();
    Routine ThrowNukes();
    void SetDoor(bool open);

    bool _doorOpen = true;
    RoutineHandle _deleteHide;
    int _nukesThrown = 0;
    int _nukesToThrow = 0;
};

}  // namespace dusk::game
