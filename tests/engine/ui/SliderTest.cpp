/*
 * Checks how a slider turns set values and pointer positions into a clean value, a fill or handle
 * rect and change notifications. On the horizontal track, which starts at x 340 and is 400 long, a
 * pointer at x stands for the fraction (x - 340) / 400. The fixture's listener appends each
 * notified value to changes, so a test can tell a silent update from an announced one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestWorld.h"
#include "engine/ui/Slider.h"

using namespace dusk;

namespace {

// A 400×40 slider centred on the reference canvas (x 340..740) with a fill child.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& canvas = ui.MakeCanvas();
        GameObject& o = ui.Element(canvas, "Slider", {540, 960}, {400, 40});
        slider = &o.AddComponent<Slider>();
        // The fill starts with no size, so the extent the tests measure is the slider's doing.
        fill = ui.Element(o, "Fill", {0, 0}, {0, 0}).GetComponent<RectTransform>();
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }

    test::UiTestWorld ui;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsCleanedAndTheFillStretchesFromTheStartEdge) {
    struct Case {
        Slider::Direction direction;
        float min, max;
        bool whole;
        float set, value;
        RectF fillCanvas;  // canvas units
    };
    // A quarter of 400 is 100, starting at 340 or, from the right edge, at 740 - 100 = 640. 4.6
    // rounds to 5, half of the 40 height; 50 clamps to 100, which leaves an empty fill at the top
    // edge, 980.
    const Case cases[] = {
        {Slider::Direction::LeftToRight, 0, 1, false, 0.25f, 0.25f, {340, 940, 100, 40}},
        {Slider::Direction::LeftToRight, 0, 1, false, 7.0f, 1.0f, {340, 940, 400, 40}},
        {Slider::Direction::RightToLeft, 0, 1, false, 0.25f, 0.25f, {640, 940, 100, 40}},
        {Slider::Direction::BottomToTop, 0, 10, true, 4.6f, 5.0f, {340, 940, 400, 20}},
        {Slider::Direction::TopToBottom, 100, 200, false, 50.0f, 100.0f, {340, 980, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // One slider serves all cases, so each sets direction, range and rounding before SetValue,
        // whose result depends on them.
        slider->direction = c.direction;
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->wholeNumbers = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        RectF r = fill->CanvasRect();
        EXPECT_NEAR(r.x, c.fillCanvas.x, 1e-3f);
        EXPECT_NEAR(r.y, c.fillCanvas.y, 1e-3f);
        EXPECT_NEAR(r.w, c.fillCanvas.w, 1e-3f);
        EXPECT_NEAR(r.h, c.fillCanvas.h, 1e-3f);
    }
}

TEST_F(SliderTest, NotifiesOnlyRealChanges) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValueWithoutNotify(0.75f);
    // 2.0 clamps to 1.0, which differs from the silent 0.75 and so notifies; the 1.0 after it
    // changes nothing.
    slider->SetValue(2.0f);
    slider->SetValue(1.0f);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(SliderTest, PressJumpsToThePointerAndDragFollowsIt) {
    ui.DragTo({440, 960}, {640, 960}, 2);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    ui.input->Move({900, 960});
    ui.Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "past the end clamps";
    ui.Release();
    // An ASSERT, because front() below needs a non-empty list.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_NEAR(changes.front(), 0.25f, 1e-4f) << "the press itself set the value";
}

TEST_F(SliderTest, NonInteractableSliderOnlyShowsItsValue) {
    slider->interactable = false;
    slider->SetValue(0.3f);
    ui.DragTo({700, 960}, {400, 960}, 3);
    ui.Release();
    EXPECT_FLOAT_EQ(slider->Value(), 0.3f);
    ui.Frame();
    EXPECT_NEAR(fill->CanvasRect().w, 120.0f, 1e-3f);
}

TEST_F(SliderTest, HandleMovesAlongTheTrack) {
    auto* handle = ui.Element(slider->GetGameObject(), "Handle", {0, 0}, {30, 60})
                       .GetComponent<RectTransform>();
    slider->handleRect = handle;
    slider->SetValue(0.5f);
    RectF r = handle->CanvasRect();
    EXPECT_NEAR(r.Center().x, 540.0f, 1e-3f);
    EXPECT_NEAR(r.w, 30.0f, 1e-3f) << "keeps its own thickness";
    EXPECT_NEAR(r.h, 40.0f, 1e-3f) << "spans the track";
    ui.DragTo(r.Center(), {690, 960}, 2);
    ui.Release();
    // (690 - 340) / 400 = 0.875: the whole track counts, with nothing taken off for the handle's
    // width.
    EXPECT_NEAR(slider->Value(), 0.875f, 1e-4f);
}

}  // namespace
