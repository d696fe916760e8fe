/*
 * Drives a scrolling list of twenty button rows with scripted presses, moves and taps, and checks
 * where its content ends up. The fixture builds the viewport, content and rows anew for each test.
 * The content hangs from the viewport's top, so Y() is 0 at the start of the list and 2000 - 800 =
 * 1200 at its end, while the normalized y runs the other way, from 1 to 0. DragTo leaves the
 * pointer down, so a fling, a spring back or a click can only follow Release.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace dusk;

namespace {

// A 600×800 viewport (canvas y 560..1360) over a column of 20 rows of 100, each a
// button counting its clicks.
class ScrollRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& view = ui.Element(ui.MakeCanvas(), "View", {540, 960}, {600, 800});
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& content = ui.world.CreateObject("Content", &view);
        auto& rt = content.AddComponent<RectTransform>();
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {0, 0};
        auto& column = content.AddComponent<VerticalLayoutGroup>();
        column.controlChildWidth = true;
        // The content has no height of its own; its 20 × 100 = 2000 comes from this fit, and
        // without it there would be no range to scroll.
        column.fitContent = true;
        for (int i = 0; i < 20; ++i) {
            GameObject& row = ui.Element(content, "Row" + std::to_string(i), {0, 0}, {0, 100});
            // Adding i + 1 instead of 1 shows which row was hit and lets row 0 count too.
            row.AddComponent<Button>().onClick.AddListener([this, i] { clicked += i + 1; });
        }
        scroll->content = &rt;
        ui.Frame();
    }
    float Y() const { return scroll->content->anchoredPosition.y; }
    // Frames until the list stops moving (at most `limit`).
    int Settle(int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            float before = Y();
            ui.Frame();
            // Position and velocity must both be exactly still; the result is the number of frames
            // that passed before the still one.
            if (Y() == before && scroll->Velocity() == Vector2{}) return i;
        }
        return limit;
    }

    test::UiTestWorld ui;
    ScrollRect* scroll = nullptr;
    int clicked = 0;
};

TEST_F(ScrollRectTest, DragMovesTheContentAndTheFlingDecays) {
    ui.DragTo({540, 700}, {540, 1000}, 6);
    EXPECT_NEAR(Y(), 300, 1e-3f) << "the content follows the finger exactly";
    ui.Release();
    float speed = scroll->Velocity().y;
    EXPECT_GT(speed, 500) << "50 units a frame at 30 frames a second";
    float atRelease = Y();
    ui.Frame();
    ui.Frame();
    EXPECT_GT(Y(), atRelease) << "inertia keeps it going";
    EXPECT_LT(scroll->Velocity().y, speed) << "and slows it";
    EXPECT_LT(Settle(), 300);
    EXPECT_GT(Y(), 400);
    EXPECT_LE(Y(), 1200 + 1e-3f) << "never past the bottom once settled";
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, ElasticPullGivesWayLessThanTheFingerAndSpringsBack) {
    ui.DragTo({540, 900}, {540, 700}, 4);
    EXPECT_LT(Y(), -50) << "pulled past the top";
    EXPECT_GT(Y(), -200) << "with resistance";
    ui.Release();
    for (int i = 0; i < 30; ++i) ui.Frame();  // one second
    EXPECT_NEAR(Y(), 0, 0.5f);
    EXPECT_NEAR(scroll->BoundsOffset().y, 0, 0.5f);
}

TEST_F(ScrollRectTest, ClampedListStopsAtItsEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    ui.DragTo({540, 900}, {540, 700}, 4);
    EXPECT_FLOAT_EQ(Y(), 0);
    ui.Release();
    // One drag covers 700 units, less than the 1200 range, so it takes two to run into the end.
    ui.DragTo({540, 600}, {540, 1300}, 2);
    ui.Release();
    ui.DragTo({540, 600}, {540, 1300}, 2);
    EXPECT_FLOAT_EQ(Y(), 1200) << "the last row's bottom on the viewport's bottom";
    ui.Release();
    Settle();
    EXPECT_FLOAT_EQ(Y(), 1200);
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 1e-4f);
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(Y(), 600);
}

TEST_F(ScrollRectTest, TapClicksARowButADragDoesNot) {
    // Row 3 covers 300 to 400 below the viewport's top at 1360, so 350 is its middle.
    const Vector2 row3{540, 1360 - 350};
    ui.Tap(row3);
    EXPECT_EQ(clicked, 4);
    ui.DragTo(row3, row3 + Vector2{0, 6}, 1);
    ui.Release();
    EXPECT_EQ(clicked, 8) << "within the drag threshold it is still a tap";
    ui.DragTo(row3, row3 + Vector2{0, 60}, 3);
    ui.Release();
    EXPECT_EQ(clicked, 8);
    EXPECT_GT(Y(), 50);
}

TEST_F(ScrollRectTest, RowsOutsideTheViewportAreNeitherDrawnNorHit) {
    ui.Frame();
    int rows = 0;
    for (const DrawRecord& d : ui.renderer->Draws())
        if (d.clipped) {
            ++rows;
            EXPECT_EQ(d.clip, (RectF{240, 560, 600, 800})) << "renderer space, top-down";
        }
    // 800 / 100 = 8 rows fit; a clipped draw of the view's own image would make it nine.
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(UiRaycaster::Raycast({540, 460}), nullptr) << "row 9 lies below the viewport";
    scroll->SetNormalizedPosition({0, 0});
    ui.Frame();
    // With the list at its end, row 19 covers canvas y 560 to 660, and 610 is its middle.
    EXPECT_EQ(UiRaycaster::Raycast({540, 610})->GetGameObject().Name(), "Row19");
}

}  // namespace
