/*
 * Plays scripted mouse, wheel and finger input against the running town and checks where the
 * camera ends up, how far it is zoomed and which building spots react. Input is queued on the
 * scripted backend and takes effect when a frame runs, so presses, moves and releases are
 * separated by Frames calls. Positions are screen pixels, converted from map points through the
 * camera. Several tests also check that the view is written to the save data or restored from it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/UiRaycaster.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/EventSubscription.h"
#include "tests/game/UI/PlayFixture.h"

namespace play_test {
namespace {

/// Counts the spot events the camera causes.
struct SpotEvents {
    int opened = 0;  ///< "BuildingSpot.Open" with a spot
    int closedAll = 0;
    int extended = 0;
    // Both subscriptions hold this object's address, so it must stay where it was built. They
    // follow the counters in the declaration, so the counters are initialised before an event can
    // arrive.
    EventSubscription open{Events::BuildingSpotOpen, this, &SpotEvents::OnOpen};
    EventSubscription extend{Events::BuildingSpotExtend, this, &SpotEvents::OnExtend};
    // The same event stands for both outcomes: a null spot means that the selection was closed
    // rather than opened.
    void OnOpen(BuildingSpot* spot) { spot ? ++opened : ++closedAll; }
    void OnExtend(BuildingSpot*) { ++extended; }
};

class PanAndZoomTest : public PlayTest {
protected:
    // Gives the first spot in that state that is also active in the scene, or null if there is
    // none, so callers assert on the result before using it.
    BuildingSpot* SpotIn(SpotState state) {
        for (const Ref<BuildingSpot>& s : Town().Spots())
            if (s && s->spotState == state && s->GetGameObject().ActiveInHierarchy())
                return s.Get();
        return nullptr;
    }
    Vector2 On(const BuildingSpot& spot) {
        return ScreenOf(spot.GetGameObject().transform.Position());
    }
};

TEST_F(PanAndZoomTest, DragMovesTheMapWithThePointerAndTheGlideSettlesAt60Fps) {
    StartPlay(1.0 / 60.0);
    const Vector3 before = CameraAt();
    // Converts the drag from pixels to map units for the 1080×1920 screen, so the expected
    // distance holds at any zoom.
    const float ppu = Cam().PixelsPerUnit({1080, 1920});
    // A point off the town, so no spot takes the press.
    const Vector2 from = ScreenOf({before.x + 3.0f, before.y + 6.0f, 0});
    input->Press(from);
    Frames(1);
    // The press has had its own frame, so this arrives as movement of a held pointer. Dragging 200
    // pixels to the left has to move the camera right by 200 / ppu, which keeps the same map point
    // under the finger.
    input->Move({from.x - 200.0f, from.y});
    Frames(1);
    input->Release();
    // At 60 frames a second this is 2 s, by which time the glide must have ended by itself.
    Frames(120);
    EXPECT_FALSE(View().IsGliding()) << "the glide must end, not creep on in single precision";
    EXPECT_NEAR(CameraAt().x, before.x + 200.0f / ppu, 1e-3f) << "the map follows the finger";
    EXPECT_NEAR(CameraAt().y, before.y, 1e-3f);
    EXPECT_NEAR(dm->data.cameraX, CameraAt().x, 1e-3f) << "the view is kept in the save";
}

TEST_F(PanAndZoomTest, TheViewStaysInsideTheFieldAfterAGridChange) {
    StartPlay();
    PanAndZoom& view = View();
    const RectF field{view.boundMinX, view.boundMinY, view.size, view.sizeY};
    ASSERT_GT(field.w, 10.0f);
    // Puts the camera far past the right and bottom edges. The event must bring the view's right
    // edge and bottom edge back onto the field's without touching the depth of -7.
    view.GetGameObject().transform.SetPosition({100.0f, -100.0f, -7.0f});
    EventBroker::ExecuteEvent(Events::SegmentChange);
    const RectF seen = Cam().WorldView({1080, 1920});
    EXPECT_NEAR(seen.XMax(), field.XMax(), 1e-3f);
    EXPECT_NEAR(seen.y, field.y, 1e-3f);
    EXPECT_FLOAT_EQ(CameraAt().z, -7.0f);

    // A view wider than the field rests on the field's left edge.
    Cam().orthographicSize = 40.0f;
    EventBroker::ExecuteEvent(Events::SegmentChange);
    // The camera sits at the centre of its view, so resting on the left edge means the field's x
    // plus half the view's width.
    EXPECT_NEAR(CameraAt().x, field.x + Cam().WorldView({1080, 1920}).w / 2, 1e-3f);
}

TEST_F(PanAndZoomTest, WheelStepsHalveAndDoubleTheZoomWithinItsLimits) {
    StartPlay();
    PanAndZoom& view = View();
    // The sizes in the table are worked out from this start, so a changed default stops the test
    // here.
    ASSERT_FLOAT_EQ(Cam().orthographicSize, 5.0f);
    ASSERT_FLOAT_EQ(view.minSize, 2.5f);
    struct Step {
        float wheel;
        float size;
    };
    // In: 5 → 2.5, held at the floor of 3. Out: doubling until the field's height.
    const Step steps[] = {
        {1, 3.0f}, {-1, 6.0f}, {-1, 12.0f}, {-1, view.maxSize}, {-1, view.maxSize}};
    for (const Step& s : steps) {
        input->Wheel(s.wheel);
        Frames(1);
        EXPECT_FLOAT_EQ(Cam().orthographicSize, s.size) << "wheel " << s.wheel;
        EXPECT_FLOAT_EQ(dm->data.cameraZoom, s.size);
    }
}

TEST_F(PanAndZoomTest, OnlyAShortStillTapOffersAnExtendableSpot) {
    struct Case {
        const char* name;
        int heldFrames;  // 0.1 s each
        float movePixels;
        bool cancelled;  // touchTimer set to 2 by a build or wave button
        bool extends;
    };
    // Each failing case differs from the plain tap in one input: the time held, the distance moved
    // or the cancelled timer.
    const Case cases[] = {
        {"tap", 1, 0, false, true},
        {"held 0.3 s", 3, 0, false, false},
        {"dragged", 1, 40, false, false},
        {"cancelled", 1, 0, true, false},
    };
    for (const Case& c : cases) {
        StartPlay();
        BuildingSpot* spot = SpotIn(SpotState::ON);
        ASSERT_NE(spot, nullptr);
        // The spot is switched before the counter exists, so an event raised by the switch itself
        // is not counted as a tap.
        spot->UpdateStatus(SpotState::EXTEND);
        SpotEvents events;
        const Vector2 at = On(*spot);
        input->Press(at);
        Frames(1);
        for (int i = 1; i < c.heldFrames; ++i) Frames(1);
        if (c.movePixels > 0) {
            input->Move({at.x + c.movePixels, at.y});
            Frames(1);
        }
        // Set while the pointer is still down, because the tap is judged when it is released. A
        // value of 2 makes the press look long over.
        if (c.cancelled) View().touchTimer = 2.0f;
        input->Release();
        Frames(1);
        EXPECT_EQ(events.extended, c.extends ? 1 : 0) << c.name;
        TearDown();
    }
}

TEST_F(PanAndZoomTest, AHeldPressOnAnOpenSpotOpensItsMenuOnce) {
    StartPlay();
    BuildingSpot* spot = SpotIn(SpotState::ON);
    ASSERT_NE(spot, nullptr);
    SpotEvents events;
    input->Press(On(*spot));
    Frames(1);
    EXPECT_TRUE(spot->IsShowingBuildingSelection()) << "press and build opens on the press frame";
    Frames(5);
    // The press has been down for six frames. A press handled again in each of them would raise
    // this count.
    EXPECT_EQ(events.opened, 1) << "no closing and reopening while the press is held";
    EXPECT_TRUE(spot->IsShowingBuildingSelection());
    EXPECT_TRUE(dm->data.hasUsedPressAndBuild);
    input->Release();
    Frames(1);
    EXPECT_TRUE(spot->IsShowingBuildingSelection());
}

TEST_F(PanAndZoomTest, PressesOverTheInterfaceLeaveTheMapAlone) {
    StartPlay();
    const Vector3 before = CameraAt();
    // The wallet at the top of the screen.
    const Vector2 overHud{150.0f, 1920.0f - 200.0f};
    ASSERT_TRUE(UiRaycaster::IsPointOverUI(overHud));
    input->Press(overHud);
    Frames(1);
    // The pointer leaves the place it pressed by a wide margin. Where the press began decides who
    // owns it, so the map must still not follow.
    input->Move({overHud.x - 300.0f, overHud.y - 600.0f});
    Frames(3);
    input->Release();
    Frames(3);
    EXPECT_EQ(CameraAt().x, before.x);
    EXPECT_EQ(CameraAt().y, before.y);
}

TEST_F(PanAndZoomTest, APinchZoomsAndOneFingerLeftAfterItDoesNotDrag) {
    StartPlay();
    const float size = Cam().orthographicSize;
    input->FingerDown(0, {440, 700});
    input->FingerDown(1, {640, 700});
    Frames(1);
    // The fingers go from 200 to 300 pixels apart around the same midpoint of 540. The size
    // shrinks by 200 / 300, so 5 becomes about 3.33, still above the floor of 3.
    input->FingerMove(0, {390, 700});
    input->FingerMove(1, {690, 700});
    Frames(1);
    EXPECT_TRUE(View().IsPinched());
    EXPECT_NEAR(Cam().orthographicSize, std::max(3.0f, size * 200.0f / 300.0f), 1e-4f);
    const Vector3 after = CameraAt();
    // The remaining finger then travels far. If it were taken as a new drag, the camera would
    // leave the position stored just before.
    input->FingerUp(1);
    Frames(1);
    input->FingerMove(0, {100, 300});
    Frames(3);
    EXPECT_NEAR(CameraAt().x, after.x, 1e-4f) << "one finger left over from a pinch is no drag";
    input->FingerUp(0);
    Frames(2);
    EXPECT_FALSE(View().IsPinched());
}

TEST_F(PanAndZoomTest, TheSavedViewComesBackAndZeroMeansNothingSaved) {
    save.cameraZoom = 4.0f;
    save.cameraX = 1.5f;
    save.cameraY = -1.0f;
    save.cameraZ = -7.0f;
    StartPlay();
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 4.0f);
    EXPECT_FLOAT_EQ(CameraAt().x, 1.5f);
    EXPECT_FLOAT_EQ(CameraAt().y, -1.0f);
    TearDown();

    // A zoom of 0 falls back to the default of 5. With x at 0 the saved y of 3 is ignored too, so
    // the camera stays at 0.
    save.cameraZoom = 0.0f;
    save.cameraX = 0.0f;
    save.cameraY = 3.0f;
    StartPlay();
    EXPECT_FLOAT_EQ(Cam().orthographicSize, 5.0f);
    EXPECT_FLOAT_EQ(CameraAt().y, 0.0f) << "x of 0 means no saved position at all";
}

}  // namespace
}  // namespace play_test
