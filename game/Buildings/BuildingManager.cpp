/*
 * Creates the town's buildings, keeps the lists that the queries read, and turns taps during a
 * wave into aim points for the towers. Place makes the object, links it to its spot and adds it to
 * the common list; the Build method of the kind then adds it to its own list, so a building is in
 * two lists and has to leave both. Restore sends saved records through the same Build methods once
 * the spots are known, then settles what depends on the whole town: wall shapes and the nuke hut.
 */
#include "game/Buildings/BuildingManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/TownAccess.h"
#include "game/Buildings/Wall.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/PopupManager.h"
#include "game/Obstacles/SegmentManager.h"

namespace dusk::game {

namespace {
// The collision layer of the towers' shooting areas (mask value 4).
constexpr std::uint32_t kShootingAreaMask = 1u << 2;
// Seconds the out-of-range marker stays up after the latest tap.
constexpr float kMarkerTime = 1.75f;
}  // namespace

void BuildingManager::Awake() {
    // When setup fails the object subscribes to nothing, so it never restores a town of its own.
    if (!SetupSingleton(this, Instance, false)) return;
    Listen(*this, Events::SegmentInited, &BuildingManager::OnSegmentInited);
    Listen(*this, Events::PowerUpActivate, &BuildingManager::OnPowerUpActive);
}

void BuildingManager::OnEnable() {
    if (DataManager* dm = DataManager::Instance.Get()) {
        // The hook is kept by the DataManager, so it holds a Ref and tests it on each call instead
        // of relying on a bare this pointer.
        Ref<BuildingManager> self = this;
        dm->hooks.captureTown = [self](SaveData& data) {
            if (self) self->CaptureTown(data);
        };
    }
}

void BuildingManager::OnDisable() {
    if (DataManager* dm = DataManager::Instance.Get()) dm->hooks.captureTown = nullptr;
}

// Restore finds spots by their index in _buildingSpots, so the spots must have been added before
// this event arrives.
void BuildingManager::OnSegmentInited() {
    LoadLevel();
}

void BuildingManager::OnPowerUpActive(PowerUp* /*powerUp*/) {
    SetRandomHutForNuke();
}

// Returns nullptr when the spot is taken or the template lacks component T. Callers must then
// stop, or an empty entry would get into the list of their kind.
template <class T>
T* BuildingManager::Place(const std::string& templateName, BuildingSpot& spot) {
    // One building per spot: a second one would be lost at the next restore.
    if (BuildingOn(spot)) {
        Log::Warning("Town", "spot ({}, {}) is taken; nothing placed", spot.x, spot.y);
        return nullptr;
    }
    GameObject* parent = buildingContainer ? buildingContainer.Get() : &GetGameObject();
    GameObject* object = GetWorld().Instantiate(templateName, parent);
    T* building = object ? object->GetComponent<T>() : nullptr;
    if (!building) {
        Log::Error("Town", "template '{}' makes no building of the asked kind", templateName);
        // An object of the wrong kind is removed again, or it would stay in the scene without
        // belonging to a list.
        if (object) GetWorld().Destroy(object);
        return nullptr;
    }
    Vector3 at = spot.GetTransform().Position();
    object->transform.SetPosition({at.x, at.y, 0.0f});
    // Linked before the spot changes state, so the spot sees who stands on it.
    building->SetSpot(&spot);
    // Listed before UpdateStatus runs, because that asks BuildingOn, which searches this list by
    // spot.
    _buildings.push_back(building);
    spot.Hide();
    spot.UpdateStatus(SpotState::BUILT);
    return building;
}

Tower* BuildingManager::BuildTower(BuildingSpot& spot, int level, bool assignWorker) {
    Tower* tower = Place<Tower>(towerTemplate, spot);
    if (!tower) return nullptr;
    // The level is set before a farmer is sent, so work starts on a tower that is already set up.
    tower->ApplyLevel(level);
    _towers.push_back(tower);
    if (assignWorker) FindClosestAvailableWorker(*tower);
    return tower;
}

Hut* BuildingManager::BuildHut(BuildingSpot& spot, bool assignWorker) {
    Hut* hut = Place<Hut>(hutTemplate, spot);
    if (!hut) return nullptr;
    _huts.push_back(hut);
    if (assignWorker) FindClosestAvailableWorker(*hut);
    return hut;
}

// With checkNeighbours false the wall keeps its initial shape; Restore does this because
// UpdateWalls matches the whole set afterwards.
Wall* BuildingManager::BuildWall(BuildingSpot& spot, bool checkNeighbours) {
    Wall* wall = Place<Wall>(wallTemplate, spot);
    if (!wall) return nullptr;
    _walls.push_back(wall);
    if (checkNeighbours) {
        wall->FindCorrectWall();
        wall->SetCorrectNeighboursWall();
    }
    return wall;
}

namespace {
// Removes the first entry with this address; an item that is not listed changes nothing.
template <class T>
void Erase(std::vector<Ref<T>>& list, const void* item) {
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == item) {
            list.erase(it);
            return;
        }
}
}  // namespace

void BuildingManager::RemoveTower(Tower& tower) {
    Erase(_towers, &tower);
    // Addresses are compared as void pointers, without any adjustment between types, so the cast
    // supplies the same Building address that this list's entries give.
    Erase(_buildings, static_cast<Building*>(&tower));
}

void BuildingManager::RemoveHut(Hut& hut) {
    Erase(_huts, &hut);
    Erase(_buildings, static_cast<Building*>(&hut));
}

void BuildingManager::RemoveWall(Wall& wall) {
    Erase(_walls, &wall);
    Erase(_buildings, static_cast<Building*>(&wall));
}

void BuildingManager::LoadLevel() {
    Restore();
}

// Buildings still standing keep their spots and are skipped by Restore, so just the missing ones
// are placed again.
void BuildingManager::Rebuild() {
    Restore();
}

// Adds to the town and never clears it, so it can run again at any time. The steps after the loop
// run even when there is no save.
void BuildingManager::Restore() {
    const SaveData* save = TownSave();
    if (save) {
        for (const BuildingSaveData& record : save->buildingSaveData) {
            // A building that was on its way out when the town was captured never comes back.
            if (record.buildingState == BuildingState::Destroyed) continue;
            // The slot comes from the save and may not fit the present grid: with 30 spots, 0 to
            // 29 pass, while -1 and 30 are skipped.
            if (record.buildingSlot < 0 ||
                record.buildingSlot >= static_cast<int>(_buildingSpots.size()))
                continue;
            BuildingSpot* spot = _buildingSpots[record.buildingSlot].Get();
            // A destroyed building awaiting removal does not count as standing here, so its
            // replacement can be placed at once.
            if (!spot || BuildingOn(*spot)) continue;
            Building* building = nullptr;
            switch (record.buildingType) {
                case BuildingType::Tower:
                    building = BuildTower(*spot, record.level, false);
                    break;
                case BuildingType::Hut:
                    building = BuildHut(*spot, false);
                    break;
                case BuildingType::Wall:
                    building = BuildWall(*spot, false);
                    break;
                case BuildingType::None:
                    break;
            }
            if (!building) continue;
            // Applied after the Build call, which leaves a fresh building at its starting state.
            if (record.buildingState == BuildingState::Building ||
                record.buildingState == BuildingState::Active)
                building->SetState(record.buildingState);
        }
    }
    if (SegmentManager* segments = SegmentManager::Instance.Get()) segments->CheckAvailableSpots();
    // Must follow the loop: a wall's shape depends on its neighbours, which may come later in the
    // save.
    UpdateWalls();
    EventBroker::ExecuteEvent(Events::BuildingLoaded);
    // Comes last because it picks among huts that are Active, a state the loop above has just
    // restored.
    SetRandomHutForNuke();
}

// While the flag is set, WallAt reads _wallGrid instead of scanning the list. The flag is dropped
// at the end because the grid holds plain pointers that are not updated when walls come or go.
void BuildingManager::UpdateWalls() {
    IndexWalls();
    _wallGridValid = true;
    for (const Ref<Wall>& w : _walls) {
        if (!w) continue;
        w->FindCorrectWall();
        w->SetCorrectNeighboursWall();
    }
    _wallGridValid = false;
}

void BuildingManager::IndexWalls() {
    EnsureSpotGrid();
    // Sized like _spotGrid, so one GridIndex value serves both arrays.
    _wallGrid.assign(_spotGrid.size(), nullptr);
    for (const Ref<Wall>& ref : _walls) {
        Wall* w = ref.Get();
        const BuildingSpot* spot = w ? w->Spot() : nullptr;
        if (!spot || w->IsGone()) continue;
        const int index = GridIndex(spot->x, spot->y);
        if (index >= 0) _wallGrid[index] = w;
    }
}

void BuildingManager::SetRandomHutForNuke() {
    // Cleared first, so a town without an active hut ends up with no launcher instead of the
    // previous one.
    nukingHut.Reset();
    // Only a standing, finished hut can launch: one under construction or destroyed
    // would take the energy and throw nothing.
    const std::vector<Hut*> active = GetActiveHuts();
    if (active.empty()) return;
    nukingHut = active[Random::Range(0, static_cast<int>(active.size()))];
}

// Assigns by pointing the farmer at the building; the building itself stores nothing about it
// here.
void BuildingManager::FindClosestAvailableWorker(Building& building) {
    WorkerManager* workers = WorkerManager::Instance.Get();
    if (!workers) return;
    const Vector3 at = building.GetTransform().Position();
    Farmer* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Farmer>& ref : workers->farmers) {
        Farmer* f = ref.Get();
        if (!f || !f->IsAvailable()) continue;
        const Vector3 p = f->GetTransform().Position();
        // Squared distance is enough for comparing: offsets (3, 4) give 25 and (5, 1) give 26, the
        // same order as the true distances.
        const float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y);
        // The first available farmer is taken through !best, so the starting distance of 0 is
        // never compared.
        if (!best || d < bestDistance) {
            best = f;
            bestDistance = d;
        }
    }
    if (!best) return;
    best->building = &building;
    EventBroker::ExecuteEvent(Events::WorkersChange);
}

void BuildingManager::Update() {
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    // The interface test walks the whole scene; only a press or a release needs it.
    if ((!down && !up) || PopupManager::IsPointerOverUIObject()) return;
    if (down) _mouseDownPosition = Input::MousePosition();
    if (up && IsWaveActive()) {
        const Vector2 released = Input::MousePosition();
        const float dx = released.x - _mouseDownPosition.x, dy = released.y - _mouseDownPosition.y;
        // A release counts as a tap within 1 screen unit of the press, compared squared: a move of
        // (1, 0) gives 1 and aims, (1, 1) gives 2 and does not.
        if (dx * dx + dy * dy <= 1.0f) AimTowers(released);
    }
}

void BuildingManager::AimTowers(Vector2 screen) {
    Camera* camera = Camera::Main();
    const SettingsData* settings = TownSettings();
    if (!camera || !settings || !settings->enableTowerTarget) return;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // The list is a member reused between taps, so it still holds the previous hits.
    _aimScratch.clear();
    PhysicsWorld::Of(GetWorld())
        .OverlapPointAll({world.x, world.y}, _aimScratch, kShootingAreaMask);
    // Every tower loses its old focus before the hit ones get the new point, so towers out of
    // reach of this tap stop aiming at an earlier one.
    for (const Ref<Tower>& t : _towers)
        if (t) t->ClearShootingFocus();
    for (Collider2D* c : _aimScratch)
        if (Tower* tower = c->GetGameObject().GetComponentInParent<Tower>())
            tower->SetShootingFocus({world.x, world.y});
    if (_aimScratch.empty()) ShowOutOfRangeTowerTarget(world.x, world.y);
}

void BuildingManager::ShowOutOfRangeTowerTarget(float x, float y) {
    GameObject* marker = outOfRangeTarget.Get();
    if (!marker) return;
    // The old timer must stop, or it would cut the new showing short: with a second tap after 1 s,
    // the marker would vanish 0.75 s later instead of 1.75 s.
    if (_pendingHide.IsRunning()) {
        StopRoutine(_pendingHide);
        marker->SetActive(false);
    }
    // Only x and y follow the tap; the marker keeps its own depth.
    const Vector3 at = marker->transform.Position();
    marker->transform.SetPosition({x, y, at.z});
    marker->SetActive(true);
    _pendingHide = StartRoutine(HideMarkerLater());
}

Routine BuildingManager::HideMarkerLater() {
    co_await WaitForSeconds{kMarkerTime};
    if (GameObject* marker = outOfRangeTarget.Get()) marker->SetActive(false);
    // Drops the handle, so the next tap finds no pending hide to stop.
    _pendingHide = {};
}

void BuildingManager::Describe(nlohmann::json& out) const {
    // The sizes below count list entries, so a destroyed building is included until it is taken
    // out.
    Component::Describe(out);
    out["buildings"] = _buildings.size();
    out["towers"] = _towers.size();
    out["huts"] = _huts.size();
    out["walls"] = _walls.size();
    out["spots"] = _buildingSpots.size();
}

}  // namespace dusk::game
