#pragma once
// The town with its people: the town fixture's scene plus the wave and enemy
// managers, the object pool and the townsfolk (loot manager, workers), started
// on the test's own document, stepped on a fixed 0.1 s frame.
#include "engine/navigation/NavAgent.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/LootBag.h"
#include "game/Characters/Worker.h"
#include "game/Characters/WorkerManager.h"
#include "game/Managers/LootManager.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Scenes/EnemySetup.h"
#include "game/Scenes/TownsfolkSetup.h"
#include "tests/game/Buildings/TownFixture.h"

namespace folk_test {

using namespace town_test;

class FolkTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        auto& s = document["game_data"]["settings"];
        s["population_speed"] = 1.0;
        s["population_panic_speed"] = 2.5;
        s["workers_min_time_before_gathering"] = 1.0;
        s["workers_max_time_before_gathering"] = 1.0;
        s["workers_range_after_city_outline_to_gather"] = 1.5;
        s["workers_movement_range_after_city_outline"] = 0.8;
        s["bag_dissapear_wave"] = 2;
        document["game_data"]["enemies"] = nlohmann::json::parse(R"([
            {"id": 1, "prefab": 0, "group": 0, "health": 10, "rate": 1, "size_min": 1,
             "size_max": 1, "attack_damage": 1, "attack_range": 0.4, "speed": 0.5}])");
    }

    /// Builds the scene; a second call in one test starts over with a new World.
    void StartFolk(int seed = 7) {
        run.reset();
        world.reset();
        Random::InitState(seed);
        world = std::make_unique<World>();
        world->Scenes().Register("GameScene", [](Scene&) {
            World& w = World::Current();
            AddTown(w);
            AddEnemies(w);
            AddTownsfolk(w);
            w.CreateObject("ObjectPoolManager").AddComponent<ObjectPoolManager>();
            AddEconomyManagers(w);
        });
        dm = &world->CreateObject("DataManager").AddComponent<DataManager>();
        world->CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
        dm->data = save;
        GameDataReadResult read = GameDataReader::Read(document.dump());
        ASSERT_TRUE(read.document) << read.error;
        dm->gameData = std::move(read.document);
        run = std::make_unique<FixedStepRunner>(*world, 0.1);
        run->Frames(8);
        ASSERT_TRUE(WorkerManager::Instance);
        ASSERT_TRUE(LootManager::Instance);
        ASSERT_TRUE(WaveManager::Instance);
    }

    WorkerManager& People() { return *WorkerManager::Instance; }
    LootManager& Loot() { return *LootManager::Instance; }
    WaveManager& Waves() { return *WaveManager::Instance; }
    Farmer& FirstFarmer() { return *People().farmers.at(0); }
    Worker& FirstWorker() { return *People().workers.at(0); }
    void SetWave(bool active) { WaveManagerTestAccess::SetWaveActive(Waves(), active); }
    /// A bag of `bones` at `at`, always dropped.
    LootBag& DropBones(Vector3 at, float bones) {
        Loot().DropBag(at, bones, 1.0f, 0.0f, 1.0f, 1.0f);
        return *Loot().LootBags().back();
    }
};

}  // namespace folk_test
