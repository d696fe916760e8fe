/*
 * Takes a started town through the life of its buildings: construction, wall shapes, the build
 * menu, dragging, town queries and saving. Tests place buildings on grid spots 0.77 units apart,
 * drive them with build time, hits or pointer events, and read back building state, spot state and
 * position. Many effects are checked only after run->Frames or run->Seconds has let the game
 * advance. Where a test needs a known set of buildings, ClearTown removes the starting ones first.
 */
#include <gtest/gtest.h>

#include "engine/navigation/GridGraph.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "game/Buildings/BuildSelection.h"
#include "tests/game/Buildings/TownFixture.h"

namespace town_test {

// Twenty steps of 0.5 reach the build time of 10: after 19 the total is 9.5 and the tower is still
// Building. A further step must not send Building.Built again, and a destroyed hut must neither
// become Active nor be announced, however much time it is given.
TEST_F(TownTest, ConstructionCompletesOnceAndNeverForADeadBuilding) {
    StartTown();
    Tower* tower = Town().BuildTower(Spot(0, 1), 1, false);
    tower->buildTime = 10.0f;
    EventRecorder events({Events::BuildingBuilt});
    for (int frame = 1; frame <= 19; ++frame) tower->AddBuildTime(0.5f);
    EXPECT_EQ(tower->State(), BuildingState::Building);
    tower->AddBuildTime(0.5f);
    EXPECT_EQ(tower->State(), BuildingState::Active);
    tower->AddBuildTime(0.5f);
    EXPECT_EQ(events.Count("Building.Built"), 1);

    Hut* hut = Town().BuildHut(Spot(0, 0), false);
    hut->BuildingDestroyed(false, false, true, false);
    hut->AddBuildTime(100.0f);
    EXPECT_EQ(hut->State(), BuildingState::Destroyed);
    EXPECT_EQ(events.Count("Building.Built"), 1);

    Tower* instant = Town().BuildTower(Spot(0, -1), 1, false);
    instant->buildTime = 0.0f;  // an absent setting: no division by zero, done at once
    instant->AddBuildTime(0.1f);
    EXPECT_EQ(instant->State(), BuildingState::Active);
}

// The shape at a spot depends on which adjacent spots hold a standing wall: left and right give
// Wall2_Horizontal, a third wall above gives Wall3_Top, left and above give Wall2_Top_Left.
TEST_F(TownTest, WallShapesFollowTheirStandingNeighbours) {
    StartTown();
    ClearTown();
    Town().BuildWall(Spot(-1, 1), true);
    Wall* middle = Town().BuildWall(Spot(0, 1), true);
    Wall* right = Town().BuildWall(Spot(1, 1), true);
    EXPECT_EQ(ShapeAt(0, 1), "Wall2_Horizontal");
    Town().BuildWall(Spot(0, 2), false);
    Town().UpdateWalls();
    EXPECT_EQ(ShapeAt(0, 1), "Wall3_Top");
    EXPECT_EQ(ShapeAt(1, 1), "Wall2_Horizontal");  // one neighbour: the fallback
    Town().BuildWall(Spot(1, 2), true);
    EXPECT_EQ(ShapeAt(1, 1), "Wall2_Top_Left");

    auto& waves = world->CreateObject("Waves").AddComponent<WaveManager>();
    run->Frames(1);
    WaveManagerTestAccess::SetWaveActive(waves, true);
    right->Hit(1000.0f, nullptr);
    EXPECT_TRUE(right->Died());
    EXPECT_EQ(ShapeAt(0, 1), "Wall2_Top_Left");  // the dead wall no longer counts
    EXPECT_FALSE(middle->ActiveWallObject()->connectionRight);
    // The dead wall stood below (1, 2), which now has just its left neighbour (0, 2) and so shows
    // the one-neighbour fallback.
    EXPECT_EQ(ShapeAt(1, 2), "Wall2_Horizontal");
}

TEST_F(TownTest, BuildMenuFollowsRestrictionAndFreeFarmers) {
    StartTown();
    BuildingSpot& hutSpot = Spot(0, 0);
    hutSpot.ShowBuildingSelection();
    ASSERT_TRUE(hutSpot.IsShowingBuildingSelection());
    BuildSelection* menu = hutSpot.Selection();
    // Spot (0, 0) is restricted to huts, so of these three buttons the hut's alone can be pressed.
    EXPECT_FALSE(menu->buttonTower->interactable);
    EXPECT_TRUE(menu->buttonHut->interactable);
    EXPECT_FALSE(menu->buttonWall->interactable);

    // Opening another spot closes this one.
    Spot(0, 1).ShowBuildingSelection();
    EXPECT_FALSE(hutSpot.IsShowingBuildingSelection());
    EXPECT_TRUE(Spot(0, 1).IsShowingBuildingSelection());

    // With gatheredGold set on every farmer none counts as free, and the menu then does not open
    // at all, rather than opening with its buttons disabled.
    for (const Ref<Farmer>& f : WorkerManager::Instance->farmers) f->gatheredGold = true;
    hutSpot.ShowBuildingSelection();
    EXPECT_FALSE(hutSpot.IsShowingBuildingSelection());
}

TEST_F(TownTest, NewBuildingTakesTheClosestFreeFarmerAndBlocksItsCells) {
    StartTown();
    GridGraph* graph = GridGraph::Of(*world);
    ASSERT_NE(graph, nullptr);
    // The centre of spot (0, 1), one grid step above the origin, so this cell lies under the
    // tower.
    const Vector2 at{0.0f, 0.77f};
    EXPECT_TRUE(graph->IsWalkableAt(at));
    Tower* tower = Town().BuildTower(Spot(0, 1), 1, true);
    run->Frames(1);
    EXPECT_FALSE(graph->IsWalkableAt(at));
    EXPECT_EQ(tower->GetWorkerCount(), 1);
    // The town starts with four farmers and the tower has taken one of them.
    EXPECT_EQ(WorkerManager::Instance->GetFreeWorkers(), 3);
    EXPECT_FALSE(Spot(0, 1).collider->Enabled());

    tower->BuildingDestroyed(false, false, true, false);
    run->Seconds(1.1);
    EXPECT_TRUE(graph->IsWalkableAt(at));
    EXPECT_EQ(Spot(0, 1).spotState, SpotState::ON);
    EXPECT_TRUE(Town().Towers().empty());
}

TEST_F(TownTest, DropMovesSwapsOrGlidesBack) {
    StartTown();
    ClearTown();
    Tower* tower = Town().BuildTower(Spot(0, 1), 1, false);
    tower->SetState(BuildingState::Active);
    Hut* hut = Town().BuildHut(Spot(0, 0), false);
    hut->SetState(BuildingState::Active);

    struct Drop {
        Vector2 at;
        int x, y;
    };
    // 0.3 from (1, 1): taken; then 0.54 from every other spot: back home.
    const Drop drops[] = {{{0.77f + 0.3f, 0.77f}, 1, 1}, {{0.77f + 0.385f, 0.77f + 0.385f}, 1, 1}};
    // Both drops use the same tower, so their order matters: the first moves it from (0, 1) to (1,
    // 1), which makes (1, 1) the home it returns to in the second. The second point is 0.385 off
    // on both axes, midway between four spots and too far from each to be taken.
    for (const Drop& d : drops) {
        tower->PointerDown(d.at);
        run->Frames(3);
        ASSERT_TRUE(tower->IsDragging());
        tower->PointerUp(d.at);
        run->Seconds(1.0);
        EXPECT_EQ(tower->Spot(), &Spot(d.x, d.y));
        EXPECT_FLOAT_EQ(tower->GetTransform().Position().x, 0.77f * d.x);
    }
    EXPECT_EQ(Spot(0, 1).spotState, SpotState::ON);
    EXPECT_EQ(Spot(1, 1).spotState, SpotState::BUILT);

    // Onto the hut: they swap, both spots stay BUILT.
    tower->PointerDown({0.0f, 0.0f});
    run->Frames(3);
    // About 0.14 from the hut's spot, so within reach. The hut moves to (1, 1), the spot the tower
    // came from.
    tower->PointerUp({0.1f, 0.1f});
    run->Seconds(1.0);
    EXPECT_EQ(tower->Spot(), &Spot(0, 0));
    EXPECT_EQ(hut->Spot(), &Spot(1, 1));
    EXPECT_FLOAT_EQ(hut->GetTransform().Position().x, 0.77f);
    EXPECT_EQ(Spot(1, 1).spotState, SpotState::BUILT);

    // A wall whose delete left its spot ON still holds it: a drop swaps, never stacks.
    Wall* wall = Town().BuildWall(Spot(-1, 0), true);
    // After this wall->Spot() still points at the spot although it reads ON, so spotState alone
    // does not tell whether a spot is empty.
    wall->DestroyWall();
    EXPECT_EQ(Spot(-1, 0).spotState, SpotState::ON);
    tower->PointerDown({0.0f, 0.0f});
    run->Frames(3);
    tower->PointerUp({-0.77f, 0.0f});
    run->Seconds(1.0);
    EXPECT_EQ(tower->Spot(), &Spot(-1, 0));
    EXPECT_EQ(wall->Spot(), &Spot(0, 0));
}

TEST_F(TownTest, TownQueriesKeepTheFirstOnTiesAndFallBack) {
    document["game_data"]["upgrades"].push_back({{"id", "hut_capacity_population"},
                                                 {"category", "population"},
                                                 {"enabled", true},
                                                 {"start", 4},
                                                 {"step", 1},
                                                 {"max", 10}});
    StartTown();
    ClearTown();
    // An empty town has no extent to measure, so the radius falls back to 1.
    EXPECT_FLOAT_EQ(Town().GetTownRadius(), 1.0f);
    Town().BuildWall(Spot(1, 1), true);
    // The lone wall at (1, 1) does not pull the centre away from the origin in this call.
    const Vector3 center = Town().GetTownCenter(false);
    EXPECT_EQ(center.x, 0.0f);
    EXPECT_EQ(center.y, 0.0f);
    Hut* left = Town().BuildHut(Spot(-1, 0), false);
    Hut* right = Town().BuildHut(Spot(1, 0), false);
    left->SetState(BuildingState::Active);
    right->SetState(BuildingState::Active);
    GameObject& probe = world->CreateObject("Probe");
    // Both huts are 0.77 from the probe; the tie goes to the one built first.
    EXPECT_EQ(Town().FindClosestFreeHut(probe.transform), left);
    // Each hut holds 4, the start value of the upgrade line added above, so two hold 8.
    EXPECT_EQ(Town().GetTotalHutCapacity(), 8);
    Tower* building = Town().BuildTower(Spot(0, 1), 1, false);
    EXPECT_EQ(Town().FindClosestTower({0, 0.77f, 0}), nullptr);  // under construction
    EXPECT_EQ(Town().FindBuildingToBuild(), building);
}

// Eight buildings stand before the last wall is destroyed: five walls from the loop, a tower, a
// hut and the wall at (1, 1). The refused second wall on (0, -1) adds none, which leaves seven to
// save and restore.
TEST_F(TownTest, TownSurvivesARestartExactly) {
    StartTown();
    ClearTown();
    for (const auto& [x, y] : {std::pair{-1, 1}, {-1, 0}, {-1, -1}, {1, -1}, {0, -1}})
        Town().BuildWall(Spot(x, y), true);
    EXPECT_EQ(Town().BuildWall(Spot(0, -1), true), nullptr);  // one building per spot
    Town().BuildTower(Spot(0, 1), 3, true);
    Town().BuildHut(Spot(0, 0), true);
    Town().BuildWall(Spot(1, 1), true);
    Town().FindBuildingToBuild();
    for (const Ref<Building>& b : Town().Buildings())
        if (b->State() == BuildingState::Building) b->AddBuildTime(100.0f);
    // A building on its way out is not part of the town any more.
    Town().Walls().back()->BuildingDestroyed(false, false, true, false);
    run->Frames(1);
    dm->SaveLevel();
    // Describes each building by type, slot, level and state, and a wall by its shape as well. The
    // lists are compared element by element, so the restore must also keep the order of the
    // buildings. Shapes depend on neighbours, so they match only if the surrounding walls came
    // back too. Buildings that are gone are skipped, as Buildings() can still list them.
    auto snapshot = [this] {
        std::vector<std::string> out;
        for (const Ref<Building>& b : Town().Buildings()) {
            if (b->IsGone()) continue;
            std::string line = std::to_string(static_cast<int>(b->Type())) + "@" +
                               std::to_string(b->Spot()->buildingSlot) + " L" +
                               std::to_string(b->Level()) + " S" +
                               std::to_string(static_cast<int>(b->State()));
            if (auto* w = dynamic_cast<Wall*>(b.Get()))
                line += " " + ShapeAt(w->Spot()->x, w->Spot()->y);
            out.push_back(line);
        }
        return out;
    };
    const auto before = snapshot();
    EXPECT_EQ(before.size(), 7u);
    // The save is taken out before the run and the world are reset; the second StartTown begins
    // from it.
    save = Data();
    run.reset();
    world.reset();

    StartTown(99);  // another seed: the restore, not the draw, decides
    EXPECT_EQ(snapshot(), before);
    // Counts the list itself, without the IsGone filter: the destroyed wall must not have reached
    // the save.
    EXPECT_EQ(Town().Buildings().size(), 7u);
}

}  // namespace town_test
