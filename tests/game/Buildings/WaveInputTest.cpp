#include <gtest/gtest.h>

#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/game/Buildings/TownFixture.h"

namespace town_test {

// The town during a wave, with a scripted pointer. The default screen is 540 x 960
// and the camera shows 10 units of height: 96 pixels a unit, (0, 0) in the middle.
class TownWaveTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        auto& s = document["game_data"]["settings"];
        s["enable_building_repair"] = true;
        s["building_repair_tick_rate"] = 0.3;
        s["building_repair_gold_cost_per_tick"] = 2;
        s["building_repair_amount_per_tick"] = 4.0;
        s["enable_tower_target"] = true;
    }

    void StartWave() {
        StartTown();
        pointer = &world->AddService<InputService>().AddBackend<ScriptedInput>();
        waves = &world->CreateObject("Waves").AddComponent<WaveManager>();
        run->Frames(1);
        WaveManagerTestAccess::SetWaveActive(*waves, true);
    }

    static Vector2 ScreenOf(Vector2 world) {
        return {270.0f + world.x * 96.0f, 480.0f + world.y * 96.0f};
    }

    /// Press at a world point, release `slop` pixels to the right of it.
    void TapAt(Vector2 at, float slop = 0.0f) {
        const Vector2 screen = ScreenOf(at);
        pointer->Press(screen);
        run->Frames(1);
        if (slop != 0.0f) pointer->Move({screen.x + slop, screen.y});
        pointer->Release();
        run->Frames(1);
    }

    /// An active tower on the spot with a shooting area of `radius` on the areas' layer.
    Tower& ArmedTower(int x, int y, float radius) {
        Tower* tower = Town().BuildTower(Spot(x, y), 1, false);
        tower->SetState(BuildingState::Active);
        GameObject& area = world->CreateObject("ShootingArea", &tower->GetGameObject());
        area.layer = PhysicsWorld::kIgnoreQueriesLayer;
        area.AddComponent<CircleCollider2D>(radius).isTrigger = true;
        return *tower;
    }

    ScriptedInput* pointer = nullptr;
    WaveManager* waves = nullptr;
};

TEST_F(TownWaveTest, HoldToRepairPaysEachTickUntilFullOrReleased) {
    StartWave();
    Tower& tower = ArmedTower(0, 1, 1.0f);
    const float full = tower.MaxHealth();
    ASSERT_GT(full, 20.0f);
    tower.Hit(10.0f, nullptr);
    const float bones = Data().bones;

    tower.PointerDown({0.0f, 0.77f});
    EXPECT_TRUE(tower.IsRepairing());
    run->Frames(2);  // the first tick comes one full tick after the press
    EXPECT_FLOAT_EQ(tower.Health(), full - 10.0f);
    run->Frames(1);
    EXPECT_FLOAT_EQ(tower.Health(), full - 6.0f);
    EXPECT_FLOAT_EQ(Data().bones, bones - 2.0f);
    run->Seconds(3.0);  // capped at full; a full building costs nothing
    EXPECT_FLOAT_EQ(tower.Health(), full);
    EXPECT_FLOAT_EQ(Data().bones, bones - 6.0f);

    // Released: no further tick, even one that was due.
    tower.Hit(10.0f, nullptr);
    run->Frames(2);
    tower.PointerUp({0.0f, 0.77f});
    EXPECT_FALSE(tower.IsRepairing());
    run->Seconds(1.0);
    EXPECT_FLOAT_EQ(tower.Health(), full - 10.0f);
}

TEST_F(TownWaveTest, RepairWithTooFewBonesStillHealsAndChargesNothing) {
    StartWave();
    Hut* hut = Town().BuildHut(Spot(0, 0), false);  // under construction: repair still runs
    hut->Hit(20.0f, nullptr);
    const float before = hut->Health();
    Data().bones = 1.0f;
    hut->PointerDown({0.0f, 0.0f});
    run->Seconds(0.9);
    EXPECT_FLOAT_EQ(hut->Health(), before + 12.0f);
    EXPECT_FLOAT_EQ(Data().bones, 1.0f);
}

TEST_F(TownWaveTest, RepairNeedsTheSettingAndAWave) {
    StartWave();
    Tower& tower = ArmedTower(0, 1, 1.0f);
    tower.Hit(10.0f, nullptr);
    Settings().enableBuildingRepair = false;
    tower.PointerDown({0.0f, 0.77f});
    EXPECT_FALSE(tower.IsRepairing());
    tower.PointerUp({0.0f, 0.77f});
    Settings().enableBuildingRepair = true;
    WaveManagerTestAccess::SetWaveActive(*waves, false);
    tower.PointerDown({0.0f, 0.77f});
    EXPECT_FALSE(tower.IsRepairing());
}

TEST_F(TownWaveTest, TapFocusesEveryTowerWhoseAreaHoldsThePoint) {
    StartWave();
    Tower& north = ArmedTower(0, 1, 1.0f);
    Tower& south = ArmedTower(0, -1, 1.0f);
    run->Frames(1);

    TapAt({0.1f, 0.0f});  // inside both areas
    EXPECT_NEAR(north.ShootingFocus().x, 0.1f, 0.02f);
    EXPECT_NEAR(south.ShootingFocus().x, 0.1f, 0.02f);
    EXPECT_FALSE(Town().outOfRangeTarget->ActiveSelf());

    TapAt({0.0f, 1.5f}, 1.0f);  // 1 px of slop is still a tap; only the north area
    EXPECT_NEAR(north.ShootingFocus().y, 1.5f, 0.02f);
    EXPECT_EQ(south.ShootingFocus().x, 0.0f);
    EXPECT_EQ(south.ShootingFocus().y, 0.0f);

    TapAt({0.0f, -1.5f}, 2.0f);  // a 2 px drag aims nothing
    EXPECT_NEAR(north.ShootingFocus().y, 1.5f, 0.02f);
    EXPECT_EQ(south.ShootingFocus().y, 0.0f);

    // Between waves a tap aims nothing.
    WaveManagerTestAccess::SetWaveActive(*waves, false);
    TapAt({0.1f, 0.0f});
    EXPECT_NEAR(north.ShootingFocus().y, 1.5f, 0.02f);
}

TEST_F(TownWaveTest, OutOfRangeMarkerShowsForItsTimeAndATapRestartsIt) {
    StartWave();
    ArmedTower(0, 1, 1.0f);
    GameObject* marker = Town().outOfRangeTarget.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->ActiveSelf());

    TapAt({3.0f, 3.0f});
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_NEAR(marker->transform.Position().x, 3.0f, 0.02f);
    run->Seconds(1.0);
    TapAt({-2.0f, 3.0f});  // moves it and restarts its 1.75 s
    EXPECT_NEAR(marker->transform.Position().x, -2.0f, 0.02f);
    run->Seconds(1.5);
    EXPECT_TRUE(marker->ActiveSelf());
    run->Seconds(0.3);
    EXPECT_FALSE(marker->ActiveSelf());

    // With tower aiming off, nothing is shown.
    Settings().enableTowerTarget = false;
    TapAt({3.0f, 3.0f});
    EXPECT_FALSE(marker->ActiveSelf());
}

}  // namespace town_test
