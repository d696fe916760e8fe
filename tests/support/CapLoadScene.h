#pragma once
// The battle at the configuration's limits, for benchmarks and the tests that
// guard them: the built-in configuration's largest spot grid filled with walls
// (the outer ring), towers and huts (inside), `populationLimit` farmers,
// `zombiesInWaveLimit` zombies of a wave at the town, and three power-ups
// running (a tower one and both wall ones). Everything is made the way the game
// makes it: the game scene, the building manager, the population growth, the
// wave, the power-up manager. Zombies and buildings cannot fall and the
// power-ups do not run out, so the load holds while it is measured.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/NullRenderer.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/TextureCache.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiEventSystem.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameData.h"
#include "game/Data/GameDataReader.h"
#include "game/Data/PowerUpData.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/PowerUpManager.h"
#include "game/Managers/WalletManager.h"
#include "game/Powerups/PowerUp.h"
#include "game/Scenes/GameScene.h"

namespace dusk::test {

class CapLoadScene {
public:
    /// The power-ups kept running: one tower power-up at a time, and the walls' two.
    static inline const std::vector<std::string> kPowerUps = {"gunner", "molotov", "wall_spikes"};
    static constexpr double kFrame = 1.0 / 30.0;

    struct Options {
        /// Draws the frames; a headless 540×960 screen when none.
        std::unique_ptr<Renderer> renderer;
        /// Runs on the empty World before any service is added (a profiler's first mark).
        std::function<void(World&)> beforeServices;
        /// Runs after the drawing, input and interface services, before the scene adds
        /// physics, navigation and animation (a mark between the two).
        std::function<void(World&)> afterUiServices;
        /// Seconds played after the wave starts: by 30 s its zombies stand at the town.
        double warmSeconds = 30.0;
    };

    CapLoadScene() : CapLoadScene(Options{}) {}
    explicit CapLoadScene(Options options) {
        Log::SetLevel(LogLevel::Warning);
        Random::InitState(11);
        if (options.beforeServices) options.beforeServices(*world);
        const std::string assets = TextureCache::DefaultAssetsRoot();
        if (!options.renderer) options.renderer = std::make_unique<NullRenderer>(SizeI{540, 960});
        world->AddService<RenderService>(std::move(options.renderer), assets);
        world->AddService<InputService>().AddBackend<ScriptedInput>();
        world->AddService<UiEventSystem>();
        if (options.afterUiServices) options.afterUiServices(*world);
        game::GameScene::RegisterIfMissing(world->Scenes());
        auto& dm = world->CreateObject("DataManager").AddComponent<game::DataManager>();
        world->CreateObject("AnalyticsManager").AddComponent<game::AnalyticsManager>();
        dm.data.userId = "11111111-2222-4333-8444-555555555555";
        dm.data.userInited = true;
        game::GameDataReadResult read = game::GameDataReader::Read(Document(assets).dump());
        if (!read.document) Log::Error("CapLoad", "the cap-load document: {}", read.error);
        dm.gameData = std::move(read.document);
        run = std::make_unique<FixedStepRunner>(*world, kFrame);
        run->Frames(10);
        if (!game::BuildingManager::Instance || !game::WaveManager::Instance) return;
        FillTown();
        game::WaveManager::Instance->StartFirstWave();
        run->Frames(2);
        StartPowerUps();
        run->Frames(static_cast<int>(options.warmSeconds / kFrame));
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<FixedStepRunner> run;
    /// What the bar's cards would hold; the power-up manager holds them too while they run.
    std::vector<std::shared_ptr<game::PowerUp>> powerUps;

    const game::SettingsData& Settings() const {
        return *game::DataManager::Instance->gameData->gameData->settings;
    }
    /// Spots of the largest grid (every one unlocked here).
    int GridCells() const { return Settings().extendedSpotsMaxX * Settings().extendedSpotsMaxY; }
    int Buildings() const {
        return static_cast<int>(game::BuildingManager::Instance->Buildings().size());
    }
    int ZombiesAlive() const { return game::EnemyManager::Instance->AliveEnemies(); }
    int Farmers() const { return game::WorkerManager::Instance->GetTotalWorkers(); }
    int PowerUpsRunning() const { return game::PowerUpManager::Instance->Running(); }

private:
    static nlohmann::json Document(const std::string& assets) {
        std::ifstream in(assets + "/data.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.contains("game_data")) {
            Log::Error("CapLoad", "no usable built-in configuration in {}", assets);
            return doc;
        }
        auto& g = doc["game_data"];
        auto& s = g["settings"];
        s["tutorial_enabled"] = false;
        s["auto_start_next_wave"] = true;
        s["hut_hp"] = 1e9;
        // The whole grid unlocked: the largest town the configuration allows.
        const int columns = s.value("extended_spots_max_x", 11);
        const int rows = s.value("extended_spots_max_y", 13);
        s["starting_spots_x_start"] = (1 - columns) / 2;
        s["starting_spots_x_end"] = (1 - columns) / 2 + columns - 1;
        s["starting_spots_y_start"] = (1 - rows) / 2;
        s["starting_spots_y_end"] = (1 - rows) / 2 + rows - 1;
        // The whole population at the first wave.
        s["population_growth"] = {s.value("population_limit", 250)};
        for (auto& u : g["upgrades"])
            if (u["id"] == "tower_hp" || u["id"] == "wall_hp")
                u["start"] = 1e9;
            else if (u["id"] == "hut_capacity_population")
                u["start"] = u.value("max", 12);  // a shelter for every farmer
        for (auto& e : g["enemies"]) e["health"] = 1e9;
        for (auto& p : g["powerups"]) {
            p["duration"] = 1e9;
            p["energy"] = 0;
        }
        // More zombies than the cap from the four sides, so spawning waits at the cap.
        const int limit = s.value("zombies_in_wave_limit", 200);
        const int side = limit / 4 + 10;
        g["waves_v2"] = {{{0, 1, side}, {90, 2, side}, {180, 3, side}, {270, 9, side}}};
        return doc;
    }

    // Walls on the outer ring; inside, a hut after every two towers.
    void FillTown() {
        game::BuildingManager& town = *game::BuildingManager::Instance;
        const game::SettingsData& s = Settings();
        int inner = 0;
        for (const Ref<game::BuildingSpot>& spot : town.Spots()) {
            if (!spot || town.BuildingOn(*spot)) continue;
            const bool edge = spot->x == s.startingSpotsXStart || spot->x == s.startingSpotsXEnd ||
                              spot->y == s.startingSpotsYStart || spot->y == s.startingSpotsYEnd;
            game::Building* b = nullptr;
            if (edge)
                b = town.BuildWall(*spot, false);
            else if (inner++ % 3 == 2)
                b = town.BuildHut(*spot, false);
            else
                b = town.BuildTower(*spot, 1, false);
            if (b) b->SetState(game::BuildingState::Active);
        }
        town.UpdateWalls();
    }

    void StartPowerUps() {
        game::PowerUpManager* manager = game::PowerUpManager::Instance.Get();
        if (!manager) return;
        for (const std::string& id : kPowerUps)
            for (game::PowerUpData& data :
                 *game::DataManager::Instance->gameData->gameData->powerUps)
                if (data.id == id) {
                    auto powerUp = std::make_shared<game::PowerUp>();
                    powerUp->powerUpData = &data;
                    manager->ActivatePowerUp(powerUp);
                    powerUps.push_back(powerUp);
                }
    }
};

}  // namespace dusk::test
