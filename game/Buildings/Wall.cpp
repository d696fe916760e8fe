/*
 * Runs a wall's life on the grid: it is active from Awake, picks the picture that fits the walls
 * beside it, and offers a timed delete button between waves. Shapes depend on neighbours, so a
 * change at one cell needs FindCorrectWall there and SetCorrectNeighboursWall for the cells around
 * it. Deleting takes two steps: DestroyWall frees the spot and raises the event, and CancelDelete
 * takes the spot back if the wall stays.
 */
#include "game/Buildings/Wall.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/TownAccess.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"

namespace dusk::game {

namespace {
constexpr int kFallbackShape = 6;
constexpr float kFallbackHealth = 50.0f;
constexpr float kDeleteButtonTime = 2.0f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

struct Side {
    int dx, dy;
};
constexpr Side kSides[4] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
}  // namespace

void Wall::Awake() {
    Listen(*this, Events::WaveEnd, &Wall::SetMaxHealth);
    Listen(*this, Events::UpgradeLevel("wall_hp"), &Wall::SetWallHealth);
    // Walls need no builder: placed and active at once, so a capture in the frame
    // they were placed in already keeps them active.
    SetState(BuildingState::Building);
    SetState(BuildingState::Active);
    buildTime = 0.0f;
    SetWallHealth();
    // No variant is shown until FindCorrectWall has picked one.
    for (WallObject& w : walls) Show(w.wallObject, false);
}

void Wall::Start() {
    // A restore may have set the record's state; walls never wait for a builder.
    if (_state == BuildingState::Building) SetState(BuildingState::Active);
    HideDeleteObject();
}

void Wall::SetWallHealth() {
    const float hp = UpgradeValue("wall_hp", 0.0f);
    // A missing line, or one that gives 0 or less, yields 50, so SetHealth is always passed a
    // value above 0.
    SetHealth(hp > 0.0f ? hp : kFallbackHealth);
    UpdateHealthBar();
}

// Runs at each wave's end, so damage does not carry over to the next wave.
void Wall::SetMaxHealth() {
    _health = _maxHealth;
    UpdateHealthBar();
}

void Wall::FindCorrectWall() {
    const BuildingSpot* spot = Spot();
    const BuildingManager* manager = BuildingManager::Instance.Get();
    // An empty list must stop here, because the fallback below would work out index −1 for it.
    if (!spot || !manager || walls.empty()) return;
    const bool left = manager->WallAt(spot->x - 1, spot->y) != nullptr;
    const bool right = manager->WallAt(spot->x + 1, spot->y) != nullptr;
    const bool top = manager->WallAt(spot->x, spot->y + 1) != nullptr;
    const bool bottom = manager->WallAt(spot->x, spot->y - 1) != nullptr;
    int found = -1;
    // All four sides must match exactly, and the first match wins. No shape in ConnectionsOf joins
    // just one side, so with variants set up that way a wall with a single neighbour ends in the
    // fallback.
    for (size_t i = 0; i < walls.size(); ++i) {
        const WallObject& w = walls[i];
        if (w.connectionTop == top && w.connectionLeft == left && w.connectionRight == right &&
            w.connectionBottom == bottom) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found < 0) {
        // A template with fewer shapes than the fallback's index falls back to its last one.
        found = std::min(kFallbackShape, static_cast<int>(walls.size()) - 1);
    }
    Activate(found);
}

// The caller must pass a valid index: only the old one is range-checked here, since it is −1
// before the first pick.
void Wall::Activate(int index) {
    if (_active >= 0 && _active != index && _active < static_cast<int>(walls.size()))
        Show(walls[_active].wallObject, false);
    _active = index;
    Show(walls[index].wallObject, true);
}

// Points into `walls`, so the result holds only while that list is unchanged.
const WallObject* Wall::ActiveWallObject() const {
    if (_active < 0 || _active >= static_cast<int>(walls.size())) return nullptr;
    return &walls[_active];
}

void Wall::SetCorrectNeighboursWall() {
    const BuildingSpot* spot = Spot();
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!spot || !manager) return;
    for (const Side& side : kSides)
        if (Wall* neighbour = manager->WallAt(spot->x + side.dx, spot->y + side.dy))
            neighbour->FindCorrectWall();
}

void Wall::Hit(float damage, Enemy* attacker) {
    Building::Hit(damage, attacker);
}

void Wall::BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                             bool playDestroyedSound) {
    if (Collider2D* c = collider.Get()) c->SetEnabled(false);
    Building::BuildingDestroyed(removeSpecials, workerPanic, updateStatus, playDestroyedSound);
    // Comes after the base call, so the neighbours match against the grid as that call leaves it.
    SetCorrectNeighboursWall();
}

void Wall::SetState(BuildingState newState) {
    Building::SetState(newState);
}

void Wall::BuildingClicked() {
    if (_state == BuildingState::Building || IsWaveActive()) return;
    // Hiding every wall's button first leaves this wall's as the only one shown.
    if (BuildingManager* manager = BuildingManager::Instance.Get())
        for (const Ref<Wall>& w : manager->Walls())
            if (w) w->HideDeleteObject();
    Show(deleteObject, true);
    // The earlier timer must go, or it would hide the button too soon: with clicks at 0 and 1.5
    // seconds, at 2 instead of 3.5.
    StopRoutine(_deleteHide);
    _deleteHide = StartRoutine(HideDeleteLater());
}

Routine Wall::HideDeleteLater() {
    co_await WaitForSeconds{kDeleteButtonTime};
    HideDeleteObject();
}

void Wall::DestroyWall() {
    // The spot changes before the event, so a listener that calls CancelDelete at once finds it ON
    // and can undo it.
    if (BuildingSpot* spot = Spot()) spot->UpdateStatus(SpotState::ON);
    EventBroker::ExecuteEvent(Events::BuildingDelete, this);
    HideDeleteObject();
}

void Wall::CancelDelete() {
    BuildingSpot* spot = Spot();
    // The tests keep a late cancel from marking the spot BUILT once the wall has gone or the spot
    // has moved on from ON.
    if (spot && !IsGone() && spot->spotState == SpotState::ON) spot->UpdateStatus(SpotState::BUILT);
}

void Wall::HideDeleteObject() {
    Show(deleteObject, false);
}

void Wall::RemoveBuilding(bool /*removeSpecials*/) {
    if (BuildingManager* manager = BuildingManager::Instance.Get()) manager->RemoveWall(*this);
}

void Wall::Describe(nlohmann::json& out) const {
    Building::Describe(out);
    // The key is left out while no variant is active.
    if (const WallObject* w = ActiveWallObject()) out["wallType"] = WallTypeName(w->wallType);
}

}  // namespace dusk::game
