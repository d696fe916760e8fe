/*
 * Stages a battle at the configuration's limits so that its cost can be measured. The registered
 * builder loads an edited copy of the built-in configuration into a fresh data manager, then adds
 * the component that fills the town. Once the managers report ready, a routine places the
 * buildings, fits the camera, starts the first wave and, two frames later, turns on the power-ups.
 * That order matters, since each step works on what the earlier ones left in the shared manager
 * instances. The counters and the description read those managers live and keep no totals of their
 * own.
 */
#include "game/Scenes/CapLoadScene.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/TextureCache.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Data/PowerUpData.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/PowerUpManager.h"
#include "game/Powerups/PowerUp.h"
#include "game/Scenes/GameScene.h"
#include "game/Scenes/GameTemplates.h"
#include "game/UI/PanAndZoom.h"

namespace dusk::game {

namespace {

// The built-in configuration pushed to its limits; what it cannot read stays as it is.
nlohmann::json CapLoadDocument(const std::string& assets) {
    // A file that cannot be opened leaves the text empty. Parsing runs with exceptions off, so
    // empty or broken text comes back as a discarded value and not as a throw.
    std::ifstream in(assets + "/data.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("game_data")) {
        Log::Error("CapLoad", "no usable built-in configuration in {}", assets);
        return doc;
    }
    // Indexing with [] creates a missing key, so a document without settings gains them with the
    // first write below. By the time value() is called, s is therefore an object, which value()
    // requires.
    auto& g = doc["game_data"];
    auto& s = g["settings"];
    s["tutorial_enabled"] = false;
    s["auto_start_next_wave"] = true;
    // Hit points this high outlast any normal fight, so the number of buildings stays the same
    // while frames are measured.
    s["hut_hp"] = 1e9;
    // The whole grid unlocked: the largest town the configuration allows.
    const int columns = s.value("extended_spots_max_x", 11);
    // The spans are centred on zero. With the fallbacks, 11 columns give (1 - 11) / 2 = -5 up to
    // 5, and 13 rows give -6 up to 6. An even count leans to the positive side, because the
    // division drops the fraction: 12 gives -5 up to 6.
    const int rows = s.value("extended_spots_max_y", 13);
    s["starting_spots_x_start"] = (1 - columns) / 2;
    s["starting_spots_x_end"] = (1 - columns) / 2 + columns - 1;
    s["starting_spots_y_start"] = (1 - rows) / 2;
    s["starting_spots_y_end"] = (1 - rows) / 2 + rows - 1;
    // The whole population at the first wave.
    s["population_growth"] = {s.value("population_limit", 250)};
    // A missing list reads as null here, and looping over null does nothing, so this loop and the
    // two after it need no check of their own.
    for (auto& u : g["upgrades"])
        if (u["id"] == "tower_hp" || u["id"] == "wall_hp")
            u["start"] = 1e9;
        else if (u["id"] == "hut_capacity_population")
            u["start"] = u.value("max", 12);  // a shelter for every farmer
    for (auto& e : g["enemies"]) e["health"] = 1e9;
    // With no energy cost and a very long duration, a power-up can start at once and stays on.
    for (auto& p : g["powerups"]) {
        p["duration"] = 1e9;
        p["energy"] = 0;
    }
    // More zombies than the cap from the four sides, so spawning waits at the cap.
    const int limit = s.value("zombies_in_wave_limit", 200);
    // The extra 10 a side covers what the division drops and leaves a surplus. A limit of 200
    // gives 60 a side, 240 in all, so 40 have to wait for room.
    const int side = limit / 4 + 10;
    // The braces nest three deep: a list with one entry, which holds four rows of three numbers.
    // Dropping a pair would turn the four rows into four separate entries.
    g["waves_v2"] = {{{0, 1, side}, {90, 2, side}, {180, 3, side}, {270, 9, side}}};
    return doc;
}

// Load polls this before it touches the town. It covers the building and wave manager instances,
// which Load and FillTown then use without a null check.
bool TownReady() {
    const DataManager* data = DataManager::Instance.Get();
    const WorkerManager* workers = WorkerManager::Instance.Get();
    return data && data->IsDataLoaded() && workers && workers->IsInited() &&
           BuildingManager::Instance && WaveManager::Instance;
}

}  // namespace

// The game scene is registered first, even when this one is known already; a second call then
// changes nothing.
void CapLoadScene::Register(SceneManager& scenes) {
    GameScene::RegisterIfMissing(scenes);
    if (scenes.IsRegistered(kName)) return;
    scenes.Register(kName, [](Scene&) {
        World& world = World::Current();
        RegisterGameTemplates(world.Templates());
        auto& dm = world.CreateObject("DataManager").AddComponent<DataManager>();
        world.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        // A set-up player, so the start does not give the new player's wallet and tutorial.
        dm.data.userId = "11111111-2222-4333-8444-555555555555";
        dm.data.userInited = true;
        // Chosen before the start sequence runs, which then keeps it (no backend is asked).
        GameDataReadResult read =
            GameDataReader::Read(CapLoadDocument(TextureCache::DefaultAssetsRoot()).dump());
        // The document is moved, not copied, so read is left without one. On failure gameData is
        // not touched.
        if (read.document)
            dm.gameData = std::move(read.document);
        else
            Log::Error("CapLoad",
                       "the cap-load configuration is unusable ({}); the built-in one "
                       "plays",
                       read.error);
        world.CreateObject(kName).AddComponent<CapLoadScene>();
    });
}

// The work runs as a routine because the managers become ready over later frames, not while this
// component starts.
void CapLoadScene::Start() {
    StartRoutine(Load());
}

Routine CapLoadScene::Load() {
    // A named wait: g++ 12 destroys a temporary holding captures twice across co_await.
    WaitUntil ready{[] { return TownReady(); }};
    co_await std::move(ready);
    FillTown();
    FitView();
    // No frame passes between the readiness check and this line, so the instance seen there is
    // still the one used here.
    WaveManager::Instance->StartFirstWave();
    // The power-ups join the running wave, as a player's taps would.
    co_await NextFrame{};
    co_await NextFrame{};
    StartPowerUps();
    // Set after everything else, so IsLoaded stays false while the routine is still waiting or
    // building.
    _loaded = true;
    Log::Info("CapLoad", "{} buildings, {} farmers, {} power-ups; the zombies are on their way",
              Buildings(), Farmers(), PowerUpsRunning());
}

// Walls on the outer ring; inside, a hut after every two towers.
void CapLoadScene::FillTown() {
    BuildingManager& town = *BuildingManager::Instance;
    const SettingsData* s = CurrentData::Settings();
    if (!s) return;
    // Counts the free inner spots alone, since the edge test comes first and skips the increment.
    // Counts 0 and 1 become towers, 2 a hut, 3 and 4 towers, 5 a hut. An 11 by 13 grid with every
    // spot free has 99 inner spots: 66 towers and 33 huts.
    int inner = 0;
    for (const Ref<BuildingSpot>& spot : town.Spots()) {
        // A spot that already has a building keeps it and does not advance the pattern.
        if (!spot || town.BuildingOn(*spot)) continue;
        const bool edge = spot->x == s->startingSpotsXStart || spot->x == s->startingSpotsXEnd ||
                          spot->y == s->startingSpotsYStart || spot->y == s->startingSpotsYEnd;
        Building* b = nullptr;
        if (edge)
            b = town.BuildWall(*spot, false);
        else if (inner++ % 3 == 2)
            b = town.BuildHut(*spot, false);
        else
            b = town.BuildTower(*spot, 1, false);
        // A build call may return null; that spot is then left as it is.
        if (b) b->SetState(BuildingState::Active);
    }
    // Called once after the loop, when every wall placed here has its neighbours.
    town.UpdateWalls();
}

void CapLoadScene::FitView() {
    PanAndZoom* view = PanAndZoom::Instance.Get();
    Camera* camera = view ? view->cam.Get() : nullptr;
    // The fit is worked out as an orthographic size, so it means nothing for a perspective camera.
    if (!fitView || !camera || !camera->orthographic || !BuildingManager::Instance) return;
    // The bounds start at zero, so the origin is always inside them, even with no spots.
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const Ref<BuildingSpot>& spot : BuildingManager::Instance->Spots()) {
        if (!spot) continue;
        const Vector3 p = spot->GetGameObject().transform.Position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Room for the zombies at the walls; the bars above and below cover about 40 % of
    // a portrait screen, so the town fits in the middle 60 %.
    constexpr float kMargin = 1.5f, kVisibleShare = 0.6f;
    // At least one pixel, so a screen without a size cannot cause a division by zero below.
    const float w = static_cast<float>(std::max(1, Screen::Width()));
    const float h = static_cast<float>(std::max(1, Screen::Height()));
    // Takes the larger of the height needed and the width converted to a height, measured from the
    // origin to the farther side. A town reaching 6 up and 5 across needs 7.5 / 0.6 = 12.5 for its
    // height; on a 1080 by 1920 screen its width needs 6.5 * 1920 / 1080, about 11.6, so 12.5
    // wins.
    const float halfHeight = std::max((std::max(maxY, -minY) + kMargin) / kVisibleShare,
                                      (std::max(maxX, -minX) + kMargin) * h / w);
    // The pinch's own path: it keeps the zoom in range and in the save record.
    view->OnPinch({w * 0.5f, h * 0.5f, 0.0f}, halfHeight, camera->orthographicSize);
}

void CapLoadScene::StartPowerUps() {
    PowerUpManager* manager = PowerUpManager::Instance.Get();
    std::vector<PowerUpData>* table = CurrentData::Table(&GameData::powerUps);
    if (!manager || !table) return;
    // Power-ups start in the order of kPowerUps, not of the table, and an id the table lacks is
    // passed over.
    for (const std::string& id : kPowerUps)
        for (PowerUpData& data : *table)
            if (data.id == id) {
                auto powerUp = std::make_shared<PowerUp>();
                // This points into the configuration's own table, so the table must not be resized
                // or replaced while the power-up is in use.
                powerUp->powerUpData = &data;
                manager->ActivatePowerUp(powerUp);
                _powerUps.push_back(powerUp);
            }
}

// The product of the two extents, for example 11 * 13 = 143, whether or not the spots are built
// on.
int CapLoadScene::GridCells() const {
    const SettingsData* s = CurrentData::Settings();
    return s ? s->extendedSpotsMaxX * s->extendedSpotsMaxY : 0;
}

int CapLoadScene::Buildings() const {
    const BuildingManager* town = BuildingManager::Instance.Get();
    return town ? static_cast<int>(town->Buildings().size()) : 0;
}

int CapLoadScene::ZombiesAlive() const {
    const EnemyManager* enemies = EnemyManager::Instance.Get();
    return enemies ? enemies->AliveEnemies() : 0;
}

int CapLoadScene::Farmers() const {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    return workers ? workers->GetTotalWorkers() : 0;
}

int CapLoadScene::PowerUpsRunning() const {
    const PowerUpManager* manager = PowerUpManager::Instance.Get();
    return manager ? manager->Running() : 0;
}

// Can be called before the load stands: absent managers and settings give zeros, and "loaded"
// tells the two states apart.
void CapLoadScene::Describe(nlohmann::json& out) const {
    const SettingsData* s = CurrentData::Settings();
    out["loaded"] = _loaded;
    out["limits"] = {{"gridCells", GridCells()},
                     {"populationLimit", s ? s->populationLimit : 0},
                     {"zombiesInWaveLimit", s ? s->zombiesInWaveLimit : 0},
                     {"powerUps", kPowerUps.size()}};
    out["buildings"] = Buildings();
    out["farmers"] = Farmers();
    out["zombies"] = ZombiesAlive();
    out["powerUps"] = PowerUpsRunning();
}

}  // namespace dusk::game
