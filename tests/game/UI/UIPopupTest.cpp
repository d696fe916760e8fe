// The popup life cycle: open and close animations ending in Shown and Hide, the
// frame-rate boost around them, texts refreshed when shown and on a language
// change, and no input from the moment a close starts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/UI/UIBuilder.h"
#include "game/UI/UIPopup.h"

using namespace dusk;
using namespace dusk::game;

namespace {

// Open and close clips of 0.2 s, as a popup's controller has them.
const char* kController = R"({
  "name": "popup",
  "parameters": [{"name": "Close", "type": "Trigger"}],
  "states": [{"name": "Open", "clip": "open"}, {"name": "Idle"}, {"name": "Close", "clip": "close"}],
  "transitions": [{"from": "Open", "to": "Idle", "exitTime": 1.0},
                  {"from": "Any", "to": "Close", "when": ["Close"]}],
  "clips": {
    "open": {"length": 0.2, "events": [{"time": 0.2, "function": "Shown"}]},
    "close": {"length": 0.2, "events": [{"time": 0.2, "function": "Hide"}]}
  }
})";

// A reward popup in miniature: its one button claims.
class ClaimPopup : public UIPopup {
public:
    int claims = 0;
    int refreshes = 0;
    // Filled in by Make, so tests can press the button directly without pointer input.
    Ref<Button> claim;

protected:
    // Counts the calls the base class makes, which shows when texts are refreshed without needing
    // any real text.
    void RefreshTexts() override { ++refreshes; }
};

class PopupTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world because it is constructed from it, and members are built in order
    // of declaration.
    FixedStepRunner run{world, 0.1};

    ClaimPopup& Make(bool animated) {
        GameObject& root = world.CreateObject("Popup");
        // The batch lasts until Make returns, so the animator, the popup and its button are all in
        // place, and the root is already inactive, when it ends.
        World::Batch batch(world);
        UIPopup::MakeRoot(root, 500);
        if (animated) root.AddComponent<Animator>(AnimatorController::Parse(kController, "popup"));
        auto& popup = root.AddComponent<ClaimPopup>();
        Button& claim = UIBuilder(root).AddButton("Claim", UIRect::At({0.5f, 0.5f}, {200, 100}),
                                                  Color::White());
        // The listener holds a reference to the popup that owns the button, so it stays valid for
        // as long as the button can be pressed.
        claim.onClick.AddListener([&popup] { ++popup.claims; });
        popup.claim = &claim;
        root.SetActive(false);  // authored hidden
        return popup;
    }
};

TEST_F(PopupTest, OpensAndClosesThroughItsAnimationsAtTheTransitionFrameRate) {
    ClaimPopup& popup = Make(true);
    run.Frames(1);
    ASSERT_FALSE(popup.IsOpen());

    popup.Show();
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(Time::TargetFrameRate(), UIPopup::kTransitionFrameRate);
    // Three frames are 0.3 s, enough to pass the Shown event at 0.2 s. That event ends the
    // transition and drops the raised frame rate.
    run.Frames(3);
    EXPECT_EQ(Time::TargetFrameRate(), -1) << "the open animation ended: back to the preference";

    popup.Close();
    // Closing and open are both true from here until the clip's Hide event, so code that asks
    // whether a popup is on screen must not treat closing as gone.
    EXPECT_TRUE(popup.IsClosing());
    EXPECT_TRUE(popup.IsOpen()) << "still on screen while the close animation plays";
    EXPECT_EQ(Time::TargetFrameRate(), UIPopup::kTransitionFrameRate);
    run.Frames(3);
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_FALSE(popup.IsClosing());
    EXPECT_EQ(Time::TargetFrameRate(), -1);

    // Shown again, it opens from the start rather than where the close left it.
    popup.Show();
    run.Frames(3);
    EXPECT_TRUE(popup.IsOpen());
    // Reaching Idle proves that the Open state played again to its end. An animator left in Close
    // would have no way there.
    EXPECT_TRUE(popup.GetComponent<Animator>()->IsInState("Idle"));
}

TEST_F(PopupTest, APressDuringTheCloseAnimationDoesNothing) {
    ClaimPopup& popup = Make(true);
    popup.Show();
    run.Frames(3);
    // Shows that the button works while open, so the refusals below come from the closing and not
    // from the setup.
    ASSERT_TRUE(popup.claim->Click());
    EXPECT_EQ(popup.claims, 1);

    popup.Close();
    // No frame has run since Close, so input must be cut off inside that call rather than at the
    // next update.
    EXPECT_FALSE(popup.claim->Click()) << "the second tap of a double tap";
    popup.Close();  // a second close press neither restarts nor reopens anything
    run.Frames(1);
    EXPECT_FALSE(popup.claim->Click());
    EXPECT_EQ(popup.claims, 1);
    // Together with the frame before, this is 0.3 s after the close began, past the Hide event at
    // 0.2 s.
    run.Frames(2);
    ASSERT_FALSE(popup.IsOpen());

    popup.Show();
    // Presses are accepted as soon as Show returns, before the open animation has advanced.
    EXPECT_TRUE(popup.claim->Click()) << "open again, it takes presses again";
    EXPECT_EQ(popup.claims, 2);
}

// Without clips there are no Shown and Hide events to wait for, so both calls must finish the
// transition themselves. No frame is run, and the frame rate must not stay raised.
TEST_F(PopupTest, WithoutAnAnimatorShowIsShownAndCloseHidesAtOnce) {
    ClaimPopup& popup = Make(false);
    popup.Show();
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(Time::TargetFrameRate(), -1);
    popup.Close();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(Time::TargetFrameRate(), -1);

    nlohmann::json out;
    popup.Describe(out);
    // The popup is hidden by now, so this reports the component's own switch rather than its
    // visibility. The last sound is the closing one.
    EXPECT_EQ(out["enabled"], true);
    EXPECT_EQ(out["lastSound"], UIPopup::kCloseSound);
}

TEST_F(PopupTest, TextsRefreshWhenShownAndOnALanguageChangeWhileOpen) {
    ClaimPopup& popup = Make(false);
    run.Frames(1);
    // A hidden popup may skip this event because showing it refreshes the texts anyway, as the
    // next count proves.
    EventBroker::ExecuteEvent(Events::LanguageChanged);
    EXPECT_EQ(popup.refreshes, 0) << "hidden: nothing to refresh";
    popup.Show();
    EXPECT_EQ(popup.refreshes, 1);
    EventBroker::ExecuteEvent(Events::LanguageChanged);
    EXPECT_EQ(popup.refreshes, 2);
}

}  // namespace
