/*
 * Runs one cell of the town grid: its state decides which visual shows and whether its collider
 * catches taps, and an open cell offers a build menu. Opening the menu broadcasts an event that
 * makes the other spots close theirs. A build choice goes to the BuildingManager, which places the
 * building and then calls back Hide and UpdateStatus with BUILT, so the spot does not change its
 * own state when building.
 */
#include "game/Buildings/BuildingSpot.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/Buildings/BuildSelection.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/TownAccess.h"
#include "game/Data/SaveData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

namespace {

// Accepts an unset object, so a spot may lack some of its visuals or menus.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveSelf();
}

}  // namespace

void BuildingSpot::Setup(int newX, int newY, int slot, SpotState state) {
    x = newX;
    y = newY;
    buildingSlot = slot;
    // Goes through UpdateStatus instead of setting the field, so visuals and collider match the
    // state from the start.
    UpdateStatus(state);
}

// Looks up whether a building stands here; without a manager the spot counts as free.
void BuildingSpot::UpdateStatus(SpotState state) {
    const BuildingManager* manager = BuildingManager::Instance.Get();
    UpdateStatus(state, manager && manager->BuildingOn(*this) != nullptr);
}

// Applies the whole look of a state. A free ON spot shows buildSpot and takes taps, EXTEND shows
// extendSpot, BUILT shows neither and takes none, and OFF switches the whole object off. An open
// menu closes on any call, even when the state stays the same.
void BuildingSpot::UpdateStatus(SpotState state, bool occupied) {
    spotState = state;
    if (state == SpotState::BUILT) buildRestriction = BuildRestriction::None;
    GetGameObject().SetActive(state != SpotState::OFF);
    // BUILT always means occupied: the collider must not catch a tap meant for the
    // building that is being linked to this spot right now.
    if (Collider2D* c = collider.Get()) c->SetEnabled(!(occupied || state == SpotState::BUILT));
    Show(buildingSelection, false);
    Show(buildingSelectionLeft, false);
    Show(buildingSelectionRight, false);
    Show(buildSpot, state == SpotState::ON);
    Show(extendSpot, state == SpotState::EXTEND);
}

bool BuildingSpot::IsShowingBuildingSelection() const {
    return Shown(buildingSelection) || Shown(buildingSelectionLeft) ||
           Shown(buildingSelectionRight);
}

// The menu is made on first opening and then reused. Without a manager or canvas it stays unset,
// and Selection returns nullptr.
void BuildingSpot::EnsureSelection() {
    if (buildingSelection) return;
    BuildingManager* manager = BuildingManager::Instance.Get();
    GameObject* canvas = manager ? manager->menuCanvas.Get() : nullptr;
    if (!canvas) return;
    buildingSelection = &BuildSelection::Create(*canvas, *this).GetGameObject();
}

BuildSelection* BuildingSpot::Selection() const {
    GameObject* menu = buildingSelection.Get();
    return menu ? menu->GetComponent<BuildSelection>() : nullptr;
}

void BuildingSpot::ShowBuildingSelection() {
    if (spotState != SpotState::ON) return;
    BoostFrameRate();
    EnsureSelection();
    if (BuildSelection* menu = Selection()) {
        menu->Open();
        if (IsShowingBuildingSelection()) StartRoutine(RestoreFrameRateLater());
    }
    // Sent only once a menu is really visible, since the event makes the other spots close theirs.
    if (IsShowingBuildingSelection()) EventBroker::ExecuteEvent(Events::BuildingSpotOpen, this);
}

Routine BuildingSpot::RestoreFrameRateLater() {
    co_await WaitForSeconds{0.2f};
    RestoreFrameRate();
}

void BuildingSpot::CloseBuildingSelection() {
    // Each listening spot gets here whenever another one opens and when a wave starts, so a spot
    // with no open menu leaves at once.
    if (!Shown(buildingSelection)) return;
    Show(buildingSelection, false);
    Show(buildingSelectionLeft, false);
    Show(buildingSelectionRight, false);
}

void BuildingSpot::OnSpotOpen(BuildingSpot* spot) {
    // The spot that opened hears its own event too and must not close itself.
    if (spot != this) CloseBuildingSelection();
}

// Only announces the wish; the state stays unchanged here.
void BuildingSpot::ExtendSpot() {
    EventBroker::ExecuteEvent(Events::BuildingSpotExtend, this);
}

// Leaves spotState alone; the manager follows with UpdateStatus.
void BuildingSpot::Hide() {
    if (Collider2D* c = collider.Get()) c->SetEnabled(false);
    Show(buildingSelection, false);
    Show(buildingSelectionLeft, false);
    Show(buildingSelectionRight, false);
}

void BuildingSpot::BuildTower() {
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayRoundRobinClip("building-appears");
    BuildingManager* manager = BuildingManager::Instance.Get();
    const SaveData* save = TownSave();
    // The starting level comes from the save, or is 1 without one. The last argument sends the
    // closest free farmer.
    if (manager) manager->BuildTower(*this, save ? save->minTowerLevel : 1, true);
}

void BuildingSpot::BuildHut() {
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayRoundRobinClip("building-appears");
    if (BuildingManager* manager = BuildingManager::Instance.Get()) manager->BuildHut(*this, true);
}

void BuildingSpot::BuildWall() {
    if (SoundManager* sound = SoundManager::Instance.Get())
        sound->PlayRoundRobinClip("building-appears");
    // Here true means matching the shape with neighbouring walls; no farmer is assigned to a wall.
    if (BuildingManager* manager = BuildingManager::Instance.Get()) manager->BuildWall(*this, true);
}

void BuildingSpot::Awake() {
    Listen(*this, Events::BuildingSpotOpen, &BuildingSpot::OnSpotOpen);
    Listen(*this, Events::WaveStart, &BuildingSpot::CloseBuildingSelection);
}

void BuildingSpot::OnDestroy() {
    // The menu floats on the interface canvas, outside this object's tree.
    if (GameObject* menu = buildingSelection.Get()) GetWorld().Destroy(menu);
}

void BuildingSpot::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["x"] = x;
    out["y"] = y;
    out["slot"] = buildingSlot;
    out["state"] = SpotStateName(spotState);
    out["restriction"] = BuildRestrictionName(buildRestriction);
    // Reports true if any of the three menu objects is switched on.
    out["menuShown"] = IsShowingBuildingSelection();
}

}  // namespace dusk::game
