#pragma once
// A hut: a building that shelters the farmers who live in it during a wave.
// Its door stays open while someone of the hut is still outside; between waves
// everyone comes out. A click shows its delete button for two seconds.
#include "game/Buildings/Building.h"

namespace dusk::game {

class Hut : public Building {
public:
    /// The door open and closed pictures (the animator's Active flag).
    Ref<GameObject> doorOpen, doorClosed;
    /// Where a farmer waits outside, the doorway, the barrow drop, the shelter wait point.
    Ref<GameObject> pointOutside, pointInside, pointDrop, pointWait;
    Ref<GameObject> deleteObject;
    /// The nuke launcher on the roof; hidden until used.
    Ref<GameObject> nukeLauncher;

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

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine DoorLoop();
    Routine HideDeleteLater();
    void SetDoor(bool open);

    bool _doorOpen = true;
    RoutineHandle _deleteHide;
};

}  // namespace dusk::game
