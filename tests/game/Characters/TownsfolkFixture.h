#pragma once
// The town fixture with its people: the battle fixture's zombies and townsfolk
// (loot manager, workers) on a document with quick farmers and one zombie kind.
#include "engine/navigation/NavAgent.h"
#include "game/Characters/LootBag.h"
#include "game/Characters/Worker.h"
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
        StartBattle({.zombies = true, .townsfolk = true, .seed = seed});
    }

    WorkerManager& People() { return *WorkerManager::Instance; }
    LootManager& Loot() { return *LootManager::Instance; }
    Farmer& FirstFarmer() { return *People().farmers.at(0); }
    Worker& FirstWorker() { return *People().workers.at(0); }
    /// A bag of `bones` at `at`, always dropped.
    LootBag& DropBones(Vector3 at, float bones) {
        Loot().DropBag(at, bones, 1.0f, 0.0f, 1.0f, 1.0f);
        return *Loot().LootBags().back();
    }
};

}  // namespace folk_test
