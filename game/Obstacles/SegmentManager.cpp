/*
 * Derives every spot's state from the save, the standing buildings and whether a wave runs. Data
 * load, wave start and a finished building start a grid pass, which waits a frame, creates the
 * grid if there is none, fills a new town and then evaluates; wave end and an unlock only
 * evaluate. An evaluation may start an extension pass, which a frame later turns OFF spots beside
 * the town into EXTEND. The save's spot list is the lasting record of unlocked cells, so whatever
 * unlocks a cell must write there too.
 */
#include "game/Obstacles/SegmentManager.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/TownAccess.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Extensions/SetupSingleton.h"

namespace dusk::game {

namespace {

constexpr int kStartingWalls = 6;
// The tutorial step after which a town keeps no restrictions.
constexpr int kTutorialBuildTower2 = 12;

bool IsUnlocked(const SaveData& save, int x, int y) {
    for (const BuildingSpotSaveData& s : save.buildingSpotsSaveData)
        if (s.x == x && s.y == y) return true;
    return false;
}

}  // namespace

void SegmentManager::Awake() {
    // Listens only once accepted as the instance; a second manager would otherwise run every pass
    // twice.
    if (!SetupSingleton(this, Instance, false)) return;
    Listen(*this, Events::DataLoaded, &SegmentManager::OnDataLoaded);
    Listen(*this, Events::WaveStart, &SegmentManager::CreateBuildingSpots);
    Listen(*this, Events::BuildingBuilt, &SegmentManager::CreateBuildingSpots);
    Listen(*this, Events::WaveEnd, &SegmentManager::CheckAvailableSpots);
    Listen(*this, Events::SpotUnlocked, &SegmentManager::CheckAvailableSpots);
}

void SegmentManager::OnDataLoaded() {
    CreateBuildingSpots();
    ShowSpotsWithExtendedOnes();
}

void SegmentManager::CreateBuildingSpots() {
    StartRoutine(DelayCreateBuildingSpots());
}

// The order of steps matters: restrictions need the grid's spots, the starting walls need the
// restrictions, and the evaluation comes last so that it sees the walls as buildings. The save and
// the manager are looked up after the wait, not before it.
Routine SegmentManager::DelayCreateBuildingSpots() {
    co_await NextFrame{};
    SaveData* save = TownSave();
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!save || !manager) co_return;
    if (manager->Spots().empty()) CreateGrid();
    // Taken before SetStartSpots fills the list, because the save at the end of the pass still
    // needs the answer.
    const bool newTown = save->buildingSpotsSaveData.empty();
    if (newTown) {
        SetStartSpots();
        SetBuildRestrictions();
        PlaceStartingWalls();
    }
    const SettingsData* settings = TownSettings();
    const auto& finished = save->finishedTutorial;
    // Applied again on each grid pass until the tutorial step is finished, which also covers a
    // town loaded halfway through the tutorial.
    if (settings && settings->tutorialEnabled &&
        std::find(finished.begin(), finished.end(), kTutorialBuildTower2) == finished.end())
        SetBuildRestrictions();
    CheckAvailableSpots();
    EventBroker::ExecuteEvent(Events::SegmentChange);
    // Raised once per manager, after its first complete pass; later passes raise only the change
    // event.
    if (!_inited) {
        _inited = true;
        EventBroker::ExecuteEvent(Events::SegmentInited);
    }
    // The six walls of a new town exist only in memory until a capture: keep them now.
    if (newTown)
        if (DataManager* dm = DataManager::Instance.Get()) dm->SaveLevel();
}

void SegmentManager::CreateGrid() {
    const SettingsData* settings = TownSettings();
    const SaveData* save = TownSave();
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!settings || !save || !manager) return;
    const int columns = settings->extendedSpotsMaxX, rows = settings->extendedSpotsMaxY;
    if (columns <= 0 || rows <= 0) {
        Log::Warning("Town", "spot grid of {} x {} cells: no spots", columns, rows);
        return;
    }
    // Centres the grid on cell 0. Five columns start at -2 and run to 2; four start at -1 and run
    // to 2, so an even count has its extra cell on the positive side.
    const int x0 = FirstCell(columns), y0 = FirstCell(rows);
    GameObject* parent = spotContainer ? spotContainer.Get() : &GetGameObject();
    for (int y = y0; y < y0 + rows; ++y) {
        for (int x = x0; x < x0 + columns; ++x) {
            GameObject* object = GetWorld().Instantiate(spotTemplate, parent);
            BuildingSpot* spot = object ? object->GetComponent<BuildingSpot>() : nullptr;
            if (!spot) {
                Log::Error("Town", "template '{}' makes no building spot", spotTemplate);
                // One failure ends the whole pass, as the same template would fail for every cell.
                // The object is destroyed because no list holds it yet.
                if (object) GetWorld().Destroy(object);
                return;
            }
            object->transform.SetPosition({kCellSize * x, kCellSize * y, 0.0f});
            // The count before adding serves as the slot number, so slots follow the grid row by
            // row: in a 5 x 5 grid cell (-2, -2) gets 0 and cell (0, 0) gets 12.
            const int slot = static_cast<int>(manager->Spots().size());
            manager->AddSpot(*spot);
            // In a new town the save lists nothing yet, so all spots begin OFF here and the
            // evaluation at the end of the pass turns the starting area ON.
            spot->Setup(x, y, slot, IsUnlocked(*save, x, y) ? SpotState::ON : SpotState::OFF);
        }
    }
}

void SegmentManager::SetStartSpots() {
    const SettingsData* settings = TownSettings();
    SaveData* save = TownSave();
    if (!settings || !save) return;
    // Both ends are included: -1 to 1 on both axes gives nine unlocked cells.
    for (int x = settings->startingSpotsXStart; x <= settings->startingSpotsXEnd; ++x)
        for (int y = settings->startingSpotsYStart; y <= settings->startingSpotsYEnd; ++y)
            save->buildingSpotsSaveData.push_back({x, y});
}

void SegmentManager::SetBuildRestrictions() {
    const SettingsData* settings = TownSettings();
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!settings || !manager) return;
    // The whole starting area gets Wall first and the three cells below are then overwritten; in
    // the other order they would end up as Wall too. Cells outside the grid have no spot and are
    // skipped.
    for (int x = settings->startingSpotsXStart; x <= settings->startingSpotsXEnd; ++x)
        for (int y = settings->startingSpotsYStart; y <= settings->startingSpotsYEnd; ++y)
            if (BuildingSpot* spot = manager->SpotAt(x, y))
                spot->buildRestriction = BuildRestriction::Wall;
    if (BuildingSpot* s = manager->SpotAt(0, 0)) s->buildRestriction = BuildRestriction::Hut;
    if (BuildingSpot* s = manager->SpotAt(0, 1)) s->buildRestriction = BuildRestriction::Tower;
    if (BuildingSpot* s = manager->SpotAt(0, -1)) s->buildRestriction = BuildRestriction::Tower;
}

void SegmentManager::PlaceStartingWalls() {
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return;
    std::vector<BuildingSpot*> candidates;
    for (int i = 0; i < kStartingWalls; ++i) {
        // Collected anew for each wall, since the previous placement may have changed a
        // restriction.
        candidates.clear();
        for (const Ref<BuildingSpot>& s : manager->Spots())
            if (s && s->buildRestriction == BuildRestriction::Wall) candidates.push_back(s.Get());
        if (candidates.empty()) return;
        // Relies on the integer Range leaving out its upper bound: three candidates give index 0,
        // 1 or 2.
        BuildingSpot* spot = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
        // A failed placement must not leave the spot a candidate for ever.
        if (!manager->BuildWall(*spot, true)) spot->buildRestriction = BuildRestriction::None;
    }
}

void SegmentManager::CheckAvailableSpots() {
    BuildingManager* manager = BuildingManager::Instance.Get();
    const SaveData* save = TownSave();
    if (!manager || !save) return;
    const bool wave = IsWaveActive();
    for (const Ref<BuildingSpot>& ref : manager->Spots()) {
        BuildingSpot* spot = ref.Get();
        if (!spot) continue;
        // A BUILT spot passes through ON here and is set back to BUILT just below while its
        // building stands. Once the building is gone, it stays ON and can be built on again.
        if (spot->spotState != SpotState::ON && IsUnlocked(*save, spot->x, spot->y))
            spot->UpdateStatus(SpotState::ON);
        if (manager->BuildingOn(*spot)) spot->UpdateStatus(SpotState::BUILT);
        // Must come after the two updates above, as a wave overrides them and leaves every spot
        // OFF. The first evaluation outside a wave restores ON and BUILT from the save and the
        // buildings.
        if ((spot->spotState == SpotState::EXTEND && !HasNeighbourSpotForBuild(spot->x, spot->y)) ||
            wave)
            spot->UpdateStatus(SpotState::OFF);
    }
    ShowSpotsWithExtendedOnes();
}

void SegmentManager::ShowSpotsWithExtendedOnes() {
    const SaveData* save = TownSave();
    // Below wave 2 no locked spot is offered, which keeps the first waves to the starting area.
    if (!save || save->highestWave < 2 || IsWaveActive()) return;
    StartRoutine(DelayShowSpotsWithExtendedOnes());
}

Routine SegmentManager::DelayShowSpotsWithExtendedOnes() {
    co_await NextFrame{};
    BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) co_return;
    for (const Ref<BuildingSpot>& ref : manager->Spots()) {
        BuildingSpot* spot = ref.Get();
        // EXTEND doesn't count as a neighbour, so a spot offered earlier in this loop can't pull
        // in the next one: the offer stays one cell deep around the town.
        if (spot && spot->spotState == SpotState::OFF && HasNeighbourSpotForBuild(spot->x, spot->y))
            spot->UpdateStatus(SpotState::EXTEND);
    }
}

bool SegmentManager::HasNeighbourSpotForBuild(int x, int y) const {
    const BuildingManager* manager = BuildingManager::Instance.Get();
    if (!manager) return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            // Cells beyond the grid's edge have no spot and count as empty.
            const BuildingSpot* s = manager->SpotAt(x + dx, y + dy);
            if (s && (s->spotState == SpotState::ON || s->spotState == SpotState::BUILT))
                return true;
        }
    return false;
}

int SegmentManager::SpotPrice(const BuildingSpot& spot) const {
    const DataManager* dm = DataManager::Instance.Get();
    const auto* prices = dm && dm->gameData && dm->gameData->gameData
                             ? &dm->gameData->gameData->possibleSpotsBoltsPrice
                             : nullptr;
    if (!prices || !*prices || (*prices)->empty()) return -1;
    // Rings are squares around cell (0, 0): cell (2, -3) is in ring 3. With five prices it costs
    // the entry at index 3, with three prices the last one, at index 2.
    const int ring = std::max(std::abs(spot.x), std::abs(spot.y));
    // A ring beyond the list costs what the outermost priced ring costs.
    const auto& list = **prices;
    return list[std::min(ring, static_cast<int>(list.size()) - 1)];
}

// Takes no bolts itself; the caller handles the payment and can use the result to tell whether the
// spot was unlocked.
bool SegmentManager::UnlockSpot(BuildingSpot& spot) {
    // Only while still offered: a second press of a pay button buys nothing.
    if (spot.spotState != SpotState::EXTEND) return false;
    SaveData* save = TownSave();
    if (!save) return false;
    spot.UpdateStatus(SpotState::ON);
    // Without this entry the spot would stay OFF after the next wave, since evaluations turn ON
    // only the cells listed in the save.
    save->buildingSpotsSaveData.push_back({spot.x, spot.y});
    EventBroker::ExecuteEvent(Events::SpotUnlocked);
    return true;
}

void SegmentManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["inited"] = _inited;
}

}  // namespace dusk::game
