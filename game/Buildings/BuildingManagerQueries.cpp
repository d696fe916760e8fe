// The town's queries: linear scans of the manager's lists (the town holds at
// most one building per spot), ties kept by the first in list order.
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/TownAccess.h"
#include "game/Buildings/Wall.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/SaveData.h"

namespace dusk::game {

namespace {

// Measures in the plane and ignores z: from (0, 0, 5) to (3, 4, 0) is 5.
float Distance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool IsActive(const Building& b) {
    return b.State() == BuildingState::Active;
}

// Returns the nearest entry that passes pred, typed like the list's own pointers, or nullptr when
// none passes. Empty Refs are skipped before pred sees them. The decltype is not evaluated, so an
// empty list is fine.
template <class List, class Pred>
auto* Closest(const List& list, Vector3 position, Pred pred) {
    decltype(list.front().Get()) best = nullptr;
    // Starting at infinity lets the first match at a finite distance win.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : list) {
        auto* b = ref.Get();
        if (!b || !pred(*b)) continue;
        const float d = Distance(b->GetTransform().Position(), position);
        if (d < bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

Building* BuildingManager::FindClosestBuilding(Vector3 position, bool includeWalls) const {
    return Closest(_buildings, position, [includeWalls](const Building& b) {
        return IsActive(b) && (includeWalls || b.Type() != BuildingType::Wall);
    });
}

// Starts from 0 with a strict comparison, so a building exactly at `position` is never chosen;
// callers must handle nullptr even when active buildings exist.
Building* BuildingManager::FindFarestBuilding(Vector3 position, bool includeWalls) const {
    Building* best = nullptr;
    float bestDistance = 0.0f;
    for (const Ref<Building>& ref : _buildings) {
        Building* b = ref.Get();
        if (!b || !IsActive(*b) || (!includeWalls && b->Type() == BuildingType::Wall)) continue;
        const float d = Distance(b->GetTransform().Position(), position);
        if (d > bestDistance) {
            best = b;
            bestDistance = d;
        }
    }
    return best;
}

Building* BuildingManager::FindClosestWall(Vector3 position) const {
    return Closest(_walls, position, [](const Wall& w) { return IsActive(w); });
}

Building* BuildingManager::FindClosestTower(Vector3 position) const {
    return Closest(_towers, position, [](const Tower& t) { return IsActive(t); });
}

Building* BuildingManager::FindClosestHut(Vector3 position) const {
    return Closest(_huts, position, [](const Hut& h) { return IsActive(h); });
}

Hut* BuildingManager::FindClosestHut(const Transform& transform) const {
    return Closest(_huts, transform.Position(), [](const Hut& h) { return IsActive(h); });
}

// Fullness is tested inside the search, so a full hut next door gives way to a farther one with
// room.
Hut* BuildingManager::FindClosestFreeHut(const Transform& transform) const {
    return Closest(_huts, transform.Position(),
                   [](const Hut& h) { return IsActive(h) && h.HasCapacity(); });
}

// With `current` null no spot is left out.
BuildingSpot* BuildingManager::FindClosestBuildingSpot(const BuildingSpot* current,
                                                       Vector3 position) const {
    return Closest(_buildingSpots, position,
                   [current](const BuildingSpot& s) { return &s != current; });
}

std::vector<Hut*> BuildingManager::GetActiveHuts() const {
    std::vector<Hut*> out;
    for (const Ref<Hut>& h : _huts)
        if (h && IsActive(*h)) out.push_back(h.Get());
    return out;
}

// The capacity per hut is rounded down before multiplying: 3 active huts at 2.9 give 6, not 8.
int BuildingManager::GetTotalHutCapacity() const {
    int active = 0;
    for (const Ref<Hut>& h : _huts)
        if (h && IsActive(*h)) ++active;
    return active * static_cast<int>(std::floor(UpgradeValue("hut_capacity_population", 0.0f)));
}

// Looks at the object being switched on, not at the building state, so a hut under construction
// counts too.
bool BuildingManager::HutExists() const {
    for (const Ref<Hut>& h : _huts)
        if (h && h->GetGameObject().ActiveSelf()) return true;
    return false;
}

int BuildingManager::CountActiveTowers() const {
    int count = 0;
    // Health, state and visibility are checked separately, since a tower has to pass each of them
    // to count.
    for (const Ref<Tower>& t : _towers)
        if (t && !t->Died() && IsActive(*t) && t->GetGameObject().ActiveSelf()) ++count;
    return count;
}

// Construction sites and destroyed buildings still listed weigh as much as active ones: x
// positions 0, 4 and 8 give 4 whatever their states.
Vector3 BuildingManager::GetTownCenter(bool includeWalls) const {
    Vector3 sum{};
    int count = 0;
    for (const Ref<Building>& ref : _buildings) {
        const Building* b = ref.Get();
        if (!b || (!includeWalls && b->Type() == BuildingType::Wall)) continue;
        const Vector3 p = b->GetTransform().Position();
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
        ++count;
    }
    if (count == 0) return {};
    return {sum.x / count, sum.y / count, sum.z / count};
}

// The centre covers buildings in any state, the radius active ones. Two active huts at x 0 and 6
// give centre 3 and radius 3. A single building lies on the centre, so FindFarestBuilding returns
// nullptr and the radius is 1.
float BuildingManager::GetTownRadius() const {
    const Vector3 center = GetTownCenter(true);
    const Building* far = FindFarestBuilding(center, true);
    return far ? Distance(far->GetTransform().Position(), center) : 1.0f;
}

// Goes in list order, so the site placed earliest comes first.
Building* BuildingManager::FindBuildingToBuild() const {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    for (const Ref<Building>& ref : _buildings) {
        Building* b = ref.Get();
        if (!b || b->State() != BuildingState::Building || b->Type() == BuildingType::Wall ||
            b->Died())
            continue;
        bool taken = false;
        if (workers)
            for (const Ref<Farmer>& f : workers->farmers)
                if (f && f->GetGameObject().ActiveSelf() && f->building.Get() == b) {
                    taken = true;
                    break;
                }
        if (!taken) return b;
    }
    return nullptr;
}

Building* BuildingManager::BuildingOn(const BuildingSpot& spot) const {
    // A dead building waiting for its removal no longer holds its spot.
    for (const Ref<Building>& ref : _buildings) {
        Building* b = ref.Get();
        if (b && b->Spot() == &spot && !b->IsGone()) return b;
    }
    return nullptr;
}

// Does not write the spot's buildingSlot; the number given to Setup must equal the index it gets
// here, because saved records find the spot by it. The grid is only marked stale, so adding many
// spots costs one rebuild at the next look-up.
void BuildingManager::AddSpot(BuildingSpot& spot) {
    _buildingSpots.push_back(&spot);
    _spotGridDirty = true;
}

// Rebuilds the cell grid when spots were added since the last call. It reads x and y now, so spots
// need their coordinates before the first look-up. The grid members are mutable so that const
// queries can trigger this.
void BuildingManager::EnsureSpotGrid() const {
    if (!_spotGridDirty) return;
    _spotGridDirty = false;
    // With max below min, a town without spots gets width and height 0, and GridIndex then answers
    // -1 for any cell.
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    bool first = true;
    for (const Ref<BuildingSpot>& s : _buildingSpots) {
        if (!s) continue;
        if (first) {
            minX = maxX = s->x;
            minY = maxY = s->y;
            first = false;
        }
        minX = std::min(minX, s->x);
        maxX = std::max(maxX, s->x);
        minY = std::min(minY, s->y);
        maxY = std::max(maxY, s->y);
    }
    _gridMinX = minX;
    _gridMinY = minY;
    // Both ends count: x from -2 to 3 makes a width of 6.
    _gridWidth = maxX - minX + 1;
    _gridHeight = maxY - minY + 1;
    _spotGrid.assign(static_cast<size_t>(_gridWidth) * _gridHeight, nullptr);
    // Needs the bounds stored above, because GridIndex reads them. For two spots on one cell the
    // later one stays.
    for (const Ref<BuildingSpot>& s : _buildingSpots)
        if (s) _spotGrid[GridIndex(s->x, s->y)] = s.Get();
}

// Row by row index, or -1 outside the grid. With minimum (-2, -1), width 5 and height 3, cell (1,
// 0) becomes column 3, row 1, index 8; cell (3, 0) becomes column 5 and gives -1. Callers must
// test for -1 before indexing.
int BuildingManager::GridIndex(int x, int y) const {
    const int gx = x - _gridMinX, gy = y - _gridMinY;
    if (gx < 0 || gy < 0 || gx >= _gridWidth || gy >= _gridHeight) return -1;
    return gy * _gridWidth + gx;
}

BuildingSpot* BuildingManager::SpotAt(int x, int y) const {
    EnsureSpotGrid();
    const int index = GridIndex(x, y);
    return index < 0 ? nullptr : _spotGrid[index];
}

Wall* BuildingManager::WallAt(int x, int y) const {
    // IndexWalls has already refreshed the grid bounds when this flag is set, so GridIndex can be
    // used directly.
    if (_wallGridValid) {
        const int index = GridIndex(x, y);
        return index < 0 ? nullptr : _wallGrid[index];
    }
    for (const Ref<Wall>& ref : _walls) {
        Wall* w = ref.Get();
        const BuildingSpot* spot = w ? w->Spot() : nullptr;
        if (spot && spot->x == x && spot->y == y && !w->IsGone()) return w;
    }
    return nullptr;
}

void BuildingManager::CaptureTown(SaveData& data) const {
    std::vector<BuildingSaveData> buildings;
    for (const Ref<Building>& ref : _buildings) {
        const Building* b = ref.Get();
        const BuildingSpot* spot = b ? b->Spot() : nullptr;
        // A building on its way out is not part of the town any more.
        if (!spot || b->IsGone()) continue;
        BuildingSaveData record;
        // Restore places by slot; it does not read the x and y stored beside it.
        record.buildingSlot = spot->buildingSlot;
        record.x = spot->x;
        record.y = spot->y;
        record.buildingState = b->State();
        record.buildingType = b->Type();
        record.workers = b->GetWorkerCount();
        record.level = b->Level();
        buildings.push_back(record);
    }
    // The new list is built aside and stored only when it has entries, so capturing an empty town
    // leaves both the saved buildings and the saved farmers as they were.
    if (buildings.empty()) return;
    data.buildingSaveData = std::move(buildings);
    if (const WorkerManager* workers = WorkerManager::Instance.Get())
        data.farmerSaveData = workers->CaptureFarmers();
}

}  // namespace dusk::game
