#pragma once
// A headless game for the economy tests: the real DataManager, started on a
// configuration document of the test's own, and a "GameScene" holding the
// economy's managers, stepped on a fixed 0.1 s frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FixedStepRunner.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/WaveManager.h"
#include "game/Characters/WorkerManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/EventSubscription.h"
#include "game/Extensions/Events.h"
#include "game/Managers/AnalyticsManager.h"
#include "game/Managers/ExperienceManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/UpgradeManager.h"
#include "game/Managers/WalletManager.h"
#include "game/Scenes/EconomySetup.h"

namespace dusk::game {
// Lets the tests start and end a wave without the wave flow.
class WaveManagerTestAccess {
public:
    static void SetWaveActive(WaveManager& waves, bool active) { waves._isWaveActive = active; }
};
}  // namespace dusk::game

namespace economy_test {

using namespace dusk;
using namespace dusk::game;

/// Records the events it listens to, in order, as "Name" or "Name=true/false", with
/// the frame each came in. Unregisters everything when it goes.
class EventRecorder {
public:
    EventRecorder(std::vector<Event<>> plain, std::vector<Event<bool>> flags = {}) {
        for (const Event<>& event : plain) {
            auto& l = *_listeners.emplace_back(std::make_unique<Listener>(this, event.Name()));
            l.subscription = EventSubscription(Event<>(l.name), &l, &Listener::On);
        }
        for (const Event<bool>& event : flags) {
            auto& l = *_listeners.emplace_back(std::make_unique<Listener>(this, event.Name()));
            l.subscription = EventSubscription(Event<bool>(l.name), &l, &Listener::OnFlag);
        }
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    std::vector<std::string> seen;
    std::vector<int> frames;

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), entry));
    }
    std::vector<int> FramesOf(const std::string& entry) const {
        std::vector<int> out;
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == entry) out.push_back(frames[i]);
        return out;
    }
    void Clear() {
        seen.clear();
        frames.clear();
    }

private:
    struct Listener {
        Listener(EventRecorder* o, std::string n) : owner(o), name(std::move(n)) {}
        EventRecorder* owner;
        std::string name;
        EventSubscription subscription;
        void On() { owner->Add(name); }
        void OnFlag(bool value) { owner->Add(name + (value ? "=true" : "=false")); }
    };
    void Add(std::string entry) {
        seen.push_back(std::move(entry));
        frames.push_back(World::HasCurrent() ? Time::FrameCount() : 0);
    }
    std::vector<std::unique_ptr<Listener>> _listeners;
};

/// A usable document with the lines, tables and quests the tests play with.
inline nlohmann::json BaseDocument() {
    return nlohmann::json::parse(R"({"version": 26, "game_data": {
        "settings": {"start_bones": 0, "start_bolts": 0, "auto_start_next_wave": false,
                     "ads_settings": {}, "tower_level_upgrade": [], "population_growth": [],
                     "languages": [], "time_modifiers": [],
                     "workers_max_time_before_gathering": 30, "rate_popup_after_wave": 3,
                     "new_energy_every_seconds": 2, "energy_bar_cells_max": 3},
        "notifications": {"enabled": false}, "enemies": [], "waves_v2": [],
        "upgrades": [
            {"id": "tower_range", "category": "library", "enabled": true, "start": 1,
             "step": 0.5, "max": 3, "bone_start": 0, "bone_step": 1, "bolts_start": 0,
             "bolts_step": 1, "badges_start": 0, "badges_step": 1},
            {"id": "wall_hp", "category": "library", "enabled": false, "start": 0, "step": 1,
             "max": 5},
            {"id": "gold_gathering", "category": "population", "enabled": true, "start": 2.7,
             "step": 1, "max": 10},
            {"id": "upgrade_idle_time", "category": "library", "enabled": true, "start": 1.9,
             "step": 1, "max": 1.9},
            {"id": "tower_hp", "category": "towers", "enabled": true, "start": 0, "step": 1,
             "max": 5}],
        "upgrade_bones": [10, 20, 40], "upgrade_bolts": [10, 20, 40], "upgrade_badges": [1, 2],
        "possible_spots_bolt_price": [], "daily_rewards": [], "badges_goal": [100, 200],
        "quests": [
            {"id": "enemies_killed", "description": "q.kill",
             "steps": [{"goal": 10, "bones": 5, "bolts": 1}, {"goal": 50, "bones": 20, "bolts": 2}]},
            {"id": "build_towers", "description": "q.build", "steps": [{"goal": 1, "bones": 3}]}],
        "powerups": [
            {"id": "gunner", "cost": 7, "start": 1, "step": 1, "max": 3, "bone_start": 0,
             "bone_step": 1, "badges_start": 0, "badges_step": 1},
            {"id": "sniper", "cost": 9}, {"id": "bomber"}, {"id": "fan"}, {"id": "ice_cube"},
            {"id": "nuke"}],
        "victory": {"rewards": []}}})");
}

/// A player past the new-player set-up, with money to spend.
inline SaveData PlayerSave() {
    SaveData save;
    save.userId = "11111111-2222-4333-8444-555555555555";
    save.userInited = true;
    save.bones = 1000.0f;
    save.bolts = 100.0f;
    save.badges = 10.0f;
    return save;
}

class EconomyTest : public ::testing::Test {
protected:
    nlohmann::json document = BaseDocument();
    SaveData save = PlayerSave();
    std::unique_ptr<World> world;
    std::unique_ptr<FixedStepRunner> run;
    DataManager* dm = nullptr;

    void TearDown() override {
        run.reset();
        world.reset();
    }

    /// Builds the world and runs until the game scene stands and its start is over
    /// (the game manager's repeated "Data.Loaded" included).
    void StartGame(int frames = 6) {
        world = std::make_unique<World>();
        world->Scenes().Register("GameScene", [](Scene&) { AddEconomyManagers(World::Current()); });
        LoadGame();
        if (HasFatalFailure()) return;
        run->Frames(frames);
        ASSERT_TRUE(dm->IsDataLoaded());
        ASSERT_TRUE(WalletManager::Instance);
    }
    /// Puts the data manager (on the test's save and document) and the analytics manager
    /// into the World the test has made, whose "GameScene" is registered, and a runner
    /// of `frameSeconds` frames; runs nothing yet.
    void LoadGame(double frameSeconds = 0.1) {
        dm = &world->CreateObject("DataManager").AddComponent<DataManager>();
        world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        dm->data = save;
        GameDataReadResult read = GameDataReader::Read(document.dump());
        ASSERT_TRUE(read.document) << read.error;
        dm->gameData = std::move(read.document);
        run = std::make_unique<FixedStepRunner>(*world, frameSeconds);
    }

    /// The town's population: a worker manager holding `count` farmers.
    void SetFarmers(int count) {
        WorkerManager* workers = WorkerManager::Instance.Get();
        if (!workers) workers = &world->CreateObject("WorkerManager").AddComponent<WorkerManager>();
        workers->farmers.clear();
        for (int i = 0; i < count; ++i)
            workers->farmers.push_back(world->CreateObject("Farmer").AddComponent<Farmer>());
    }
    /// The analytics manager's recent event names ("name" or "name:parameter=value").
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> out;
        if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get())
            for (const nlohmann::json& e : analytics->RecentEvents()) {
                if (!e.contains("event")) continue;
                std::string entry = e["event"].get<std::string>();
                if (e.contains("parameter"))
                    entry += ":" + e["parameter"].get<std::string>() + "=" +
                             std::to_string(e["value"].get<int>());
                out.push_back(entry);
            }
        return out;
    }

    GameData& Game() { return *dm->gameData->gameData; }
    SettingsData& Settings() { return *Game().settings; }
    SaveData& Data() { return dm->data; }
    WalletManager& Wallet() { return *WalletManager::Instance; }
    ExperienceManager& Experience() { return *ExperienceManager::Instance; }
    QuestManager& Quests() { return *QuestManager::Instance; }
    GameManager& GameMgr() { return *GameManager::Instance; }
    UpgradeData& Upgrade(const char* id) {
        UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade(id);
        EXPECT_NE(upgrade, nullptr) << id;
        return *upgrade;
    }
    PowerUpData& PowerUp(const std::string& id) {
        for (PowerUpData& p : *Game().powerUps)
            if (p.id == id) return p;
        ADD_FAILURE() << "no power-up " << id;
        return Game().powerUps->front();
    }
};

}  // namespace economy_test
