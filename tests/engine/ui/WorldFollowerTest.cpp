/*
 * Checks that a UI bar follows a world object on screen. The fixture wires up a camera, a target
 * building and a bar on a half-scale canvas. The tests change one of them, run a frame and inspect
 * what the renderer drew, so a frame has to pass between a change and its check.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/WorldFollower.h"

using namespace dusk;

namespace {

// A 540×960 screen (canvas scale 0.5) and a main camera at (10, 5) showing 10 map units
// of height: 96 pixels per unit.
class WorldFollowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& cam = ui.world.CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform.SetPosition({10, 5, -10});
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 5;
        building = &ui.world.CreateObject("Hut");
        building->transform.SetPosition({11, 6, 0});
        GameObject& bar = ui.Element(ui.MakeCanvas(), "Health", {0, 0}, {100, 20});
        follower = &bar.AddComponent<WorldFollower>();
        follower->target = building;
        follower->worldOffset = {0, 0.5f};
    }
    // The bar's centre in screen pixels (bottom-left origin), from what was drawn.
    Vector2 Drawn() {
        ui.Frame();
        EXPECT_EQ(ui.renderer->Draws().size(), 1u);
        if (ui.renderer->Draws().empty()) return {};
        RectF r = ui.renderer->Draws()[0].rect;
        EXPECT_NEAR(r.w, 50, 1e-3f) << "keeps its canvas size";
        // Draw rectangles measure y downwards, so it is subtracted from the screen height of 960.
        return {r.Center().x, 960 - r.Center().y};
    }

    test::UiTestWorld ui{{540, 960}};
    Camera* camera = nullptr;
    GameObject* building = nullptr;
    WorldFollower* follower = nullptr;
};

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-2f);
    EXPECT_NEAR(got.y, want.y, 1e-2f);
}

TEST_F(WorldFollowerTest, StaysOverItsTargetAsTheCameraPansAndZooms) {
    // The followed point is (11, 6.5), the hut plus its 0.5 offset: 1 unit right of the camera and
    // 1.5 above it.
    ExpectNear(Drawn(), {270 + 96, 480 + 1.5f * 96});
    camera->GetTransform().SetPosition({11, 5, -10});
    ExpectNear(Drawn(), {270, 480 + 1.5f * 96});
    camera->orthographicSize = 10;
    ExpectNear(Drawn(), {270, 480 + 1.5f * 48});
    building->transform.SetPosition({9, 5, 0});
    // screenOffset is in canvas units: 20 at canvas scale 0.5 lifts the bar by 10 pixels.
    follower->screenOffset = {0, 20};
    ExpectNear(Drawn(), {270 - 2 * 48, 480 + 0.5f * 48 + 10});
}

TEST_F(WorldFollowerTest, HiddenWhileItsTargetIsGoneOrInactive) {
    building->SetActive(false);
    ui.Frame();
    EXPECT_TRUE(ui.renderer->Draws().empty());
    EXPECT_FALSE(follower->IsShown());
    building->SetActive(true);
    // Drawn() expects exactly one draw, which proves the bar came back before its target is
    // destroyed.
    Drawn();
    ui.world.Destroy(building);
    ui.Frame();
    ui.Frame();
    EXPECT_TRUE(ui.renderer->Draws().empty());
}

}  // namespace
