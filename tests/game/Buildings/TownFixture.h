#pragma once
// A headless game scene holding the town and the economy, started on the test's
// own document and save record, stepped on a fixed 0.1 s frame.
#include "engine/core/Random.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Obstacles/SegmentManager.h"
#include "game/Scenes/TownSetup.h"
#include "tests/support/EconomyFixture.h"

namespace town_test {

using namespace economy_test;

class TownTest : public EconomyTest {
protected:
    /// A small town: a 7 x 5 grid, a 3 x 3 starting area, four farmers, no tutorial.
    void SetUp() override {
        auto& s = document["game_data"]["settings"];
        s["extended_spots_max_x"] = 7;
        s["extended_spots_max_y"] = 5;
        s["starting_spots_x_start"] = -1;
        s["starting_spots_x_end"] = 1;
        s["starting_spots_y_start"] = -1;
        s["starting_spots_y_end"] = 1;
        s["population_growth"] = {4};
        s["tutorial_enabled"] = false;
        s["tower_build"] = 4;
        s["hut_build"] = 3;
        s["hut_hp"] = 150;
        document["game_data"]["possible_spots_bolt_price"] = {0, 10, 20, 40};
    }

    void StartTown(int seed = 7) {
        Random::InitState(seed);
        world = std::make_unique<World>();
        world->Scenes().Register("GameScene", [](Scene&) {
            World& w = World::Current();
            AddTown(w);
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
        ASSERT_TRUE(BuildingManager::Instance);
        ASSERT_TRUE(SegmentManager::Instance->IsInited());
    }

    BuildingManager& Town() { return *BuildingManager::Instance; }
    BuildingSpot& Spot(int x, int y) {
        BuildingSpot* spot = Town().SpotAt(x, y);
        EXPECT_NE(spot, nullptr) << x << "," << y;
        return *spot;
    }
    /// Clears the town's buildings at once (no removal delay), keeping the grid.
    void ClearTown() {
        const std::vector<Ref<Building>> all = Town().Buildings();
        for (const Ref<Building>& b : all) {
            b->RemoveBuilding(true);
            world->Destroy(&b->GetGameObject());
        }
        run->Frames(1);
        SegmentManager::Instance->CheckAvailableSpots();
    }
    std::string ShapeAt(int x, int y) {
        Wall* wall = Town().WallAt(x, y);
        const WallObject* shape = wall ? wall->ActiveWallObject() : nullptr;
        return shape ? WallTypeName(shape->wallType) : "none";
    }
};

}  // namespace town_test
