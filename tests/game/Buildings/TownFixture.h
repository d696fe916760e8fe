#pragma once
// The battle fixture on a small town of the test's own: a headless game scene
// holding the town and the economy, stepped on a fixed 0.1 s frame.
#include <string>

#include "game/Buildings/Hut.h"
#include "game/Buildings/Wall.h"
#include "tests/support/BattleFixture.h"

namespace town_test {

using namespace battle_test;

class TownTest : public BattleTest {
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

    void StartTown(int seed = 7) { StartBattle({.seed = seed}); }

    std::string ShapeAt(int x, int y) {
        Wall* wall = Town().WallAt(x, y);
        const WallObject* shape = wall ? wall->ActiveWallObject() : nullptr;
        return shape ? WallTypeName(shape->wallType) : "none";
    }
};

}  // namespace town_test
