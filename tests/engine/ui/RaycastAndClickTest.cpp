/*
 * Follows pointer input from the raycast to the handler that receives it, covering buttons, drags,
 * touch and clicks made by object. The fixture stacks a label on a button on a panel, with a
 * hidden popup on a higher canvas. Input is queued on ui.input and takes effect when ui.Frame()
 * runs, so checks on events come after a frame. Buttons report through the clicks counter, while
 * Recorder components append to the shared gCalls list, which keeps the order of calls across
 * objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRaycaster.h"

using namespace dusk;

namespace {

// Shared by all recorders and outliving each test, so SetUp clears it.
std::vector<std::string> gCalls;

// Records every pointer call it gets, by object name.
class Recorder : public Component, public UiPointerHandler {
public:
    explicit Recorder(bool drags = false) : _drags(drags) {}
    // Decides who gets a drag: a handler that answers false is passed over in favour of one
    // further up, as the slot test shows with Pick and Slot.
    bool HandlesDrag() const override { return _drags; }
    void OnPointerDown(const PointerEventData&) override { Log("down"); }
    void OnPointerUp(const PointerEventData&) override { Log("up"); }
    void OnPointerClick(const PointerEventData&) override { Log("click"); }
    void OnBeginDrag(const PointerEventData&) override { Log("begin"); }
    void OnDrag(const PointerEventData&) override { Log("drag"); }
    void OnEndDrag(const PointerEventData&) override { Log("end"); }

private:
    void Log(const char* what) { gCalls.push_back(GetGameObject().Name() + "." + what); }
    bool _drags;
};

using Calls = std::vector<std::string>;

// Canvas at scale 1 (1080×1920): a panel in the middle with a button on it, and a
// popup canvas above everything that is hidden at first.
class UiClickTest : public ::testing::Test {
protected:
    // In canvas units the panel covers x 140 to 940 and y 560 to 1360, the button x 440 to 640 and
    // y 910 to 1010. The popup, x 340 to 740 and y 760 to 1160, hides the whole button once it is
    // active.
    void SetUp() override {
        gCalls.clear();
        GameObject& canvas = ui.MakeCanvas();
        panel = &ui.Element(canvas, "Panel", {540, 960}, {800, 800});
        button = &ui.Element(*panel, "Button", {400, 400}, {200, 100});
        clicks = 0;
        button->AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        label = &ui.Element(*button, "Label", {100, 50}, {200, 100}, false);
        label->AddComponent<Label>().SetText("OK");
        GameObject& popupCanvas = ui.MakeCanvas("Popups", 10);
        popup = &ui.Element(popupCanvas, "Popup", {540, 960}, {400, 400});
        popup->SetActive(false);
    }
    // Press and release are both queued before the one frame that handles them.
    void Tap(Vector2 at) {
        ui.input->Tap(at);
        ui.Frame();
    }

    test::UiTestWorld ui;
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    GameObject* label = nullptr;
    GameObject* popup = nullptr;
    int clicks = 0;
};

const Vector2 kButtonCentre{540, 960};
// Inside the panel but clear of both the button and the popup, so it hits the panel whether or not
// the popup is shown.
const Vector2 kPanelOnly{240, 660};
const Vector2 kNothing{20, 20};

TEST_F(UiClickTest, RaycastFindsTheTopmostTarget) {
    EXPECT_EQ(&UiRaycaster::Raycast(kButtonCentre)->GetGameObject(), button)
        << "the label on top is no raycast target";
    EXPECT_EQ(&UiRaycaster::Raycast(kPanelOnly)->GetGameObject(), panel);
    EXPECT_EQ(UiRaycaster::Raycast(kNothing), nullptr);
    popup->SetActive(true);
    EXPECT_EQ(&UiRaycaster::Raycast(kButtonCentre)->GetGameObject(), popup)
        << "higher canvas first";
    std::vector<Graphic*> all;
    UiRaycaster::RaycastAll(ui.world, kButtonCentre, {1080, 1920}, all);
    // Hits come front to back: popup, button, panel. The label is missing because it is not a
    // raycast target until the flag is set below.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[2]->GetGameObject(), panel);
    label->GetComponent<Label>()->raycastTarget = true;
    popup->SetActive(false);
    EXPECT_EQ(&UiRaycaster::Raycast(kButtonCentre)->GetGameObject(), label)
        << "children above parents";
}

TEST_F(UiClickTest, PointerOverUiFollowsTheMouse) {
    ui.input->Move(kNothing);
    ui.Frame();
    EXPECT_FALSE(UiRaycaster::IsPointerOverUI());
    ui.input->Move(kPanelOnly);
    ui.Frame();
    EXPECT_TRUE(UiRaycaster::IsPointerOverUI());
    // No frame follows this change, so the query must look at the current flag and not at a result
    // kept from the last frame.
    panel->GetComponent<Image>()->raycastTarget = false;
    EXPECT_FALSE(UiRaycaster::IsPointerOverUI())
        << "a picture that is no raycast target lets the pointer through";
}

TEST_F(UiClickTest, ClickNeedsPressAndReleaseOnTheSameElement) {
    Tap(kButtonCentre);
    EXPECT_EQ(clicks, 1) << "press and release in one frame is a click";

    ui.input->Press(kButtonCentre);
    ui.Frame();
    EXPECT_TRUE(button->GetComponent<Button>()->IsPressed());
    // The move and the release fall in the same frame, so the release has to be judged at the new
    // position.
    ui.input->Move(kPanelOnly);
    ui.input->Release();
    ui.Frame();
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    EXPECT_FALSE(button->GetComponent<Button>()->IsPressed());

    ui.input->Press(kPanelOnly);
    ui.Frame();
    ui.input->Move(kButtonCentre);
    ui.input->Release();
    ui.Frame();
    EXPECT_EQ(clicks, 1) << "pressed elsewhere";
}

// Blocks the same button in three ways, undoing each before the next so that every tap tests a
// single cause.
TEST_F(UiClickTest, CoveredOrDisabledButtonsDoNotClick) {
    popup->SetActive(true);
    Tap(kButtonCentre);
    EXPECT_EQ(clicks, 0) << "the popup covers it";
    popup->SetActive(false);
    button->GetComponent<Button>()->interactable = false;
    Tap(kButtonCentre);
    EXPECT_EQ(clicks, 0);
    button->GetComponent<Button>()->interactable = true;
    // The group sits on the panel, the button's parent, so the button's own flag is still true
    // when the tap fails.
    panel->AddComponent<CanvasGroup>().interactable = false;
    Tap(kButtonCentre);
    EXPECT_EQ(clicks, 0) << "a non-interactable group silences everything below it";
}

TEST_F(UiClickTest, PressedTintShowsWhileHeld) {
    Graphic* g = button->GetComponent<Graphic>();
    ui.input->Press(kButtonCentre);
    ui.Frame();
    EXPECT_EQ(g->TransitionTint(), button->GetComponent<Button>()->pressedColor);
    ui.input->Release();
    ui.Frame();
    EXPECT_EQ(g->TransitionTint(), Color::White());
}

// A press goes to the nearest handler at or above the element hit, and a drag to the nearest one
// that wants drags. These may be different objects, as with Pick and Slot.
TEST_F(UiClickTest, HandlersBubbleUpAndDragsCancelClicksOfOtherHandlers) {
    // A draggable slot (panel units 190..290 × 610..710) holding a plain icon and a
    // pressable child.
    GameObject& slot = ui.Element(*panel, "Slot", {100, 100}, {100, 100});
    slot.AddComponent<Recorder>(true);
    ui.Element(slot, "Icon", {25, 25}, {50, 50});
    ui.Element(slot, "Pick", {75, 75}, {50, 50}).AddComponent<Recorder>();
    const Vector2 icon{215, 635}, pick{265, 685};

    ui.input->Tap(icon);
    ui.Frame();
    EXPECT_EQ(gCalls, (Calls{"Slot.down", "Slot.up", "Slot.click"})) << "the icon passes it up";

    gCalls.clear();
    ui.input->Press(pick);
    ui.Frame();
    // Five units do not start a drag; the 20 units further down do. That frame brings both the
    // begin and the first drag call.
    ui.input->Move(pick + Vector2{5, 0});
    ui.Frame();
    EXPECT_EQ(gCalls, (Calls{"Pick.down"})) << "below the drag threshold";
    ui.input->Move(pick + Vector2{-20, 0});
    ui.Frame();
    // Still on Pick, which covers x 240 to 290: the pointer is at 255. The missing click is
    // therefore due to the drag and not to where the release happened.
    ui.input->Move(pick + Vector2{-10, 0});
    ui.Frame();
    ui.input->Release();
    ui.Frame();
    // The slot took the drag, so releasing on Pick again is no click of Pick's.
    EXPECT_EQ(gCalls,
              (Calls{"Pick.down", "Slot.begin", "Slot.drag", "Slot.drag", "Pick.up", "Slot.end"}));

    gCalls.clear();
    ui.input->Press(icon);
    ui.Frame();
    ui.input->Move(icon + Vector2{30, 0});
    ui.Frame();
    // Back on the icon before the release, in one frame: this yields the second drag call, then
    // up, click and end in that order.
    ui.input->Move(icon);
    ui.input->Release();
    ui.Frame();
    EXPECT_EQ(gCalls, (Calls{"Slot.down", "Slot.begin", "Slot.drag", "Slot.drag", "Slot.up",
                             "Slot.click", "Slot.end"}))
        << "a handler's own drag keeps its click when released on it";
}

// The result tells whether a handler took the click: false for a panel with none at or above it,
// and false for an inactive button.
TEST_F(UiClickTest, ClickByObjectWorksWithoutThePointer) {
    EXPECT_TRUE(UiEventSystem::Click(*button));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(UiEventSystem::Click(*panel)) << "nothing handles presses there";
    button->SetActive(false);
    EXPECT_FALSE(UiEventSystem::Click(*button));
}

TEST_F(UiClickTest, TouchPrimaryFingerClicksLikeTheMouse) {
    // The finger id is 4, not 0: the first finger down acts as the pointer whatever its id.
    ui.input->FingerDown(4, kButtonCentre);
    ui.Frame();
    ui.input->FingerUp(4);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiClickTest, ADestroyedPressTargetIsForgotten) {
    ui.input->Press(kButtonCentre);
    ui.Frame();
    ui.world.Destroy(button);
    // Lets the destruction go through while the press is still held, so the release below finds no
    // target to click.
    ui.Frame();
    ui.input->Release();
    ui.Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.events->PressedObject(), nullptr);
}

}  // namespace
