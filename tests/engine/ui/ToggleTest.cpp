/*
 * Taps toggles and sets them from code, then checks their state, their two graphics and the order
 * of their notifications. The fixture makes a group but leaves the toggles outside it, so each
 * test decides when they join. Every change that notifies adds the toggle's index and a sign to
 * the shared log, such as "0+" for the first one going on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestWorld.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace dusk;

namespace {

// Three toggles in a row, each with a check mark (shown when on) and a cross (off).
class ToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& canvas = ui.MakeCanvas();
        group = &canvas.AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            GameObject& o = ui.Element(canvas, "Toggle" + std::to_string(i),
                                       {240.0f + 300.0f * i, 960}, {100, 100});
            auto& t = o.AddComponent<Toggle>();
            t.graphic = ui.Element(o, "Check", {50, 50}, {60, 60}).GetComponent<Image>();
            t.offGraphic = ui.Element(o, "Cross", {50, 50}, {60, 60}).GetComponent<Image>();
            // The marks cover the middle of the toggle, where the tests tap; as they are no ray
            // targets, the ray meets the toggle's own image.
            t.graphic->raycastTarget = t.offGraphic->raycastTarget = false;
            t.onValueChanged.AddListener(
                [this, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(&t);
        }
    }
    Vector2 At(int i) const { return {240.0f + 300.0f * i, 960}; }

    test::UiTestWorld ui;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
};

TEST_F(ToggleTest, ClickFlipsItAndShowsTheMatchingGraphic) {
    ui.Frame();
    EXPECT_FALSE(toggles[0]->graphic->Enabled()) << "graphics set after enabling still follow";
    ui.Tap(At(0));
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[0]->graphic->Enabled());
    EXPECT_FALSE(toggles[0]->offGraphic->Enabled());
    ui.Tap(At(0));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(toggles[0]->graphic->Enabled());
    EXPECT_TRUE(toggles[0]->offGraphic->Enabled());
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-"}));

    toggles[1]->interactable = false;
    ui.Tap(At(1));
    EXPECT_FALSE(toggles[1]->IsOn());
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggles[2]->graphic->Enabled());
    // Still the two entries from the taps on toggle 0: neither the tap on the disabled toggle nor
    // the silent set has notified.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(ToggleTest, GroupKeepsAtMostOneOn) {
    for (Toggle* t : toggles) t->SetGroup(group);
    ui.Tap(At(0));
    ui.Tap(At(2));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    // The toggle that gives way reports before the new one does: "0-" comes ahead of "2+".
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));

    ui.Tap(At(2));
    EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on stays on";
    group->allowSwitchOff = true;
    ui.Tap(At(2));
    EXPECT_FALSE(group->AnyTogglesOn());

    toggles[1]->SetIsOn(true);
    // Switching off is forbidden again while toggle 1 is on, so the call below has to override the
    // rule that blocked the tap earlier.
    group->allowSwitchOff = false;
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn()) << "turning all off is always allowed";
}

TEST_F(ToggleTest, JoiningOnTurnsTheOthersOffAndDestroyedTogglesLeave) {
    toggles[0]->SetIsOn(true);
    toggles[1]->SetIsOn(true);
    toggles[0]->SetGroup(group);
    // Both are on at this point, and the one that joins last wins.
    toggles[1]->SetGroup(group);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    ui.world.Destroy(&toggles[1]->GetGameObject());
    ui.Frame();
    // Toggle 2 never joined, so only toggle 0 is left, and it is off.
    EXPECT_EQ(group->Count(), 1);
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

}  // namespace
