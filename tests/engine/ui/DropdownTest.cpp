/*
 * Drives a drop-down through taps and checks the list it opens, the value it keeps and the
 * listener calls it makes. The fixture builds the control in a world at scale 1, so canvas units
 * and screen points agree. ui.Tap already lets the tap take effect, so the state can be checked
 * right after it. Each pick reported by onValueChanged lands in picks, which tells a real change
 * from a mere close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRaycaster.h"

using namespace dusk;

namespace {

// A 400×80 drop-down in the middle of the screen (canvas y 920..1000) with eight
// options, five shown at once.
class DropdownTest : public ::testing::Test {
protected:
    // The caption is centred at (200, 40) inside the 400×80 control, so it covers it exactly. No
    // value is set, which leaves option 0, "A", as the starting choice.
    void SetUp() override {
        GameObject& o = ui.Element(ui.MakeCanvas(), "Speed", {540, 960}, {400, 80});
        dropdown = &o.AddComponent<Dropdown>();
        dropdown->options = {"A", "B", "C", "D", "E", "F", "G", "H"};
        GameObject& caption = ui.Element(o, "Caption", {200, 40}, {400, 80}, false);
        dropdown->captionText = &caption.AddComponent<Label>();
        dropdown->onValueChanged.AddListener([this](int v) { picks.push_back(v); });
        ui.Frame();
    }
    // Valid only while the list is open, since the item is dereferenced without a check.
    Vector2 ItemAt(int i) const {
        return dropdown->Item(i)->GetComponent<RectTransform>()->ScreenRect().Center();
    }

    test::UiTestWorld ui;
    Dropdown* dropdown = nullptr;
    std::vector<int> picks;
};

TEST_F(DropdownTest, TapOpensTheListAboveEverythingAndAnOptionPicks) {
    EXPECT_EQ(dropdown->captionText->Text(), "A");
    ui.Tap({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->List()->GetComponent<Canvas>()->sortingOrder, 1000);
    EXPECT_EQ(dropdown->List()->Parent(), nullptr) << "a canvas of its own";
    // Taken before the tap, because picking closes the list. Rows are 90 high and start at the
    // caption's bottom edge, 920, so the centre of row 2 is 920 − 45 − 2 × 90 = 695.
    Vector2 c = ItemAt(2);
    EXPECT_NEAR(c.y, 920 - 45 - 180, 1e-3f) << "opens below the caption";
    EXPECT_EQ(&UiRaycaster::Raycast({540, 960})->GetGameObject(),
              dropdown->List()->FindChild("Blocker"))
        << "the caption is covered while open";

    ui.Tap(c);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->captionText->Text(), "C");
    EXPECT_EQ(picks, std::vector<int>{2});
    // The list counts as closed at once, but its object is looked for only after another frame.
    ui.Frame();
    EXPECT_EQ(ui.world.Find("Dropdown List"), nullptr) << "the list is gone";
}

TEST_F(DropdownTest, TapElsewhereClosesWithoutAChoice) {
    ui.Tap({540, 960});
    ui.Tap({20, 1900});
    EXPECT_FALSE(dropdown->IsExpanded());
    // Five rows of 90 reach down to 920 − 450 = 470, while G, row 6, would be centred at 335.
    ui.Tap({540, 960});
    // Option G lies below the visible five: a tap there lands outside the list.
    ui.Tap({540, 920 - 45 - 90 * 6});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_TRUE(picks.empty());
    EXPECT_EQ(dropdown->Value(), 0);
}

TEST_F(DropdownTest, OpensScrolledToTheChoiceAndAboveWhenNoRoomBelow) {
    // Option 7 is outside the first five, so the list has to scroll. The silent setter keeps picks
    // empty for the last check.
    dropdown->SetValueWithoutNotify(7);
    // The control now spans y 160 to 240, which leaves 160 units below it for a list 450 high.
    dropdown->GetGameObject().GetComponent<RectTransform>()->anchoredPosition = {540, 200};
    ui.Tap({540, 200});
    ASSERT_TRUE(dropdown->IsExpanded());
    Vector2 h = ItemAt(7);
    EXPECT_GT(h.y, 240) << "opened upwards";
    EXPECT_EQ(&UiRaycaster::Raycast(h)->GetGameObject(), dropdown->Item(7)) << "scrolled into view";
    ui.Tap(h);
    EXPECT_EQ(dropdown->Value(), 7);
    EXPECT_TRUE(picks.empty()) << "picking the current choice is no change";
}

TEST_F(DropdownTest, DisablingClosesTheList) {
    ui.Tap({540, 960});
    dropdown->SetEnabled(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->SetEnabled(true);
    dropdown->options.clear();
    // Changing the options directly is followed by this call so that the caption matches the now
    // empty list.
    dropdown->RefreshShownValue();
    ui.Tap({540, 960});
    EXPECT_FALSE(dropdown->IsExpanded()) << "nothing to choose";
    EXPECT_EQ(dropdown->captionText->Text(), "");
}

}  // namespace
