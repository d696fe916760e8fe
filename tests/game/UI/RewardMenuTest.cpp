/*
 * Checks the menu that offers up to three reward cards after a game and the popup that announces
 * what was granted. Setup fills the cards and preselects one, Select moves the choice, and Claim
 * or OnWatchedAd pays it out, closes the menu and raises the wave end event. That event is
 * recorded to prove that control goes back exactly once, however often the player presses.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/Data/CurrentData.h"
#include "game/UI/UIPopupReward.h"
#include "game/UI/UIPopupRewardMenu.h"
#include "game/UI/UIRewardCell.h"
#include "tests/game/UI/PlayFixture.h"

namespace play_test {
namespace {

class RewardMenuTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // These amounts supply the cards of a finished game: the gold card there is worth 100
        // before scaling, not the 150 listed under victory.
        document["game_data"]["settings"]["ads_settings"] = {
            {"coin_rewards", {100}}, {"bolt_rewards", {3}}, {"civilian_reward", {1}}};
        // The bones entry has a chance of 0, so it is offered because of its default flag and not
        // by a draw.
        document["game_data"]["victory"]["rewards"] = {
            {{"id", "bones"},
             {"amount", 25},
             {"title", "victory.bones"},
             {"chance", 0},
             {"default", true}},
            {{"id", "gold"}, {"amount", 150}, {"chance", 30}, {"duplicate", true}},
            {{"id", "gems"}, {"amount", 3}, {"chance", 12}}};
    }
    // Includes inactive objects, because the menu is hidden until Setup opens it.
    UIPopupRewardMenu& Menu() {
        return *world->FindIncludingInactive("RewardMenuPopup")->GetComponent<UIPopupRewardMenu>();
    }
    UIPopupReward& Announcement() {
        return *world->FindIncludingInactive("RewardPopup")->GetComponent<UIPopupReward>();
    }
    UIRewardCell& Cell(int i) { return *Menu().rewardCells[i]; }
    /// Each "Wave.End" is one hand-back to the wave manager.
    int HandBacks() { return ends.Count("Wave.End"); }

    // Records from the fixture's construction on, so tests that count hand-backs clear it after
    // StartPlay to drop events raised while starting.
    EventRecorder ends{{Events::WaveEnd}};
};

TEST_F(RewardMenuTest, BeforeAnyWaveOnlyTheDefaultOfferIsShownInTheMiddle) {
    StartPlay();
    Menu().Setup();
    EXPECT_TRUE(Menu().IsOpen());
    EXPECT_FALSE(Cell(0).GetGameObject().ActiveSelf());
    EXPECT_TRUE(Cell(1).GetGameObject().ActiveSelf());
    EXPECT_FALSE(Cell(2).GetGameObject().ActiveSelf());
    EXPECT_EQ(Cell(1).rewardItem.id, "bones");
    EXPECT_EQ(Menu().ActiveCell(), &Cell(1));
    EXPECT_FALSE(Menu().rewardTitle->ActiveSelf());
}

TEST_F(RewardMenuTest, LaterTheWaveManagersThreeOffersAreAllShown) {
    save.highestWave = 4;
    StartPlay();
    Menu().Setup();
    // Ids are collected in a set because the position of each offer is not part of what is
    // checked.
    std::set<std::string> ids;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Cell(i).GetGameObject().ActiveSelf()) << i;
        ids.insert(Cell(i).rewardItem.id);
    }
    EXPECT_TRUE(ids.count("bones")) << "the always-offered entry is among them";
    // The check is fatal because the next line dereferences the cell.
    ASSERT_NE(Menu().ActiveCell(), nullptr);
    EXPECT_EQ(Menu().ActiveCell()->rewardItem.id, "bones") << "and preselected";
    EXPECT_TRUE(Menu().rewardTitle->ActiveSelf());
}

TEST_F(RewardMenuTest, AWonGameScalesTheCardsAndClaimsOnceAnAdDoubles) {
    struct Case {
        bool ad;
        float granted;
    };
    // The gold card's 100 is scaled by 1.3 to 130, and watching the ad doubles that to 260.
    for (const Case c : {Case{false, 130}, Case{true, 260}}) {
        StartPlay();
        ends.Clear();
        // The arguments are the scale, the farmers gained, the farmers lost and whether the game
        // was won.
        Menu().Setup(1.3f, 2, 1, true);
        EXPECT_TRUE(Menu().bannerWin->ActiveSelf());
        EXPECT_EQ(Menu().farmersGainedText->Text(), "+2");
        EXPECT_EQ(Menu().farmersLostText->Text(), "-1");
        ASSERT_EQ(Cell(0).rewardItem.id, "gold");
        EXPECT_FLOAT_EQ(Cell(0).rewardItem.amount, 130.0f);
        EXPECT_EQ(Menu().ActiveCell(), &Cell(1)) << "the gems card is preselected";
        // Gold is chosen explicitly because another card is preselected, and gold is the one that
        // pays into the bones measured below.
        Menu().Select(Cell(0));
        // Read after Setup and just before the claim, so the difference is the grant alone.
        const float bones = dm->data.bones;
        if (c.ad)
            Menu().OnWatchedAd();
        else
            Menu().Claim();
        EXPECT_TRUE(Menu().IsOpen()) << "closing";
        Menu().Claim();  // a second press while the menu closes
        // Gives the closing animation 0.4 s to finish. The second Claim must have added neither
        // bones nor another hand-back by then.
        Frames(4);
        EXPECT_FLOAT_EQ(dm->data.bones - bones, c.granted);
        EXPECT_EQ(HandBacks(), 1) << "the town is rebuilt once";
        EXPECT_FALSE(Menu().IsOpen());
        EXPECT_EQ(Announcement().Decoration(), "gold");
        TearDown();
    }
}

TEST_F(RewardMenuTest, ALostGameWithoutBonusContinuesWithoutAReward) {
    StartPlay();
    ends.Clear();
    // A scale of 1 on a lost game means no bonus, so the button offers to continue rather than to
    // claim.
    Menu().Setup(1.0f, 0, 3, false);
    EXPECT_TRUE(Menu().bannerLose->ActiveSelf());
    EXPECT_FALSE(Menu().btnClaimAd->GetGameObject().ActiveSelf()) << "no ad before any wave";
    EXPECT_TRUE(Menu().textContinue->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Menu().textClaim->GetGameObject().ActiveSelf());
    const float bones = dm->data.bones, bolts = dm->data.bolts;
    Menu().Claim();
    EXPECT_FLOAT_EQ(dm->data.bones, bones);
    EXPECT_FLOAT_EQ(dm->data.bolts, bolts);
    // No frame has run since Claim, so without a reward the hand-back must happen within the call.
    EXPECT_EQ(HandBacks(), 1);
    EXPECT_FALSE(Announcement().IsOpen());
}

TEST_F(RewardMenuTest, TappingACardMovesTheCheckMarkOnAllThree) {
    StartPlay();
    Menu().Setup(1.0f, 0, 0, true);
    for (int pick = 0; pick < 3; ++pick) {
        Menu().Select(Cell(pick));
        // All three cards are checked after each pick, so a mark left on the previous card is
        // caught as well as a missing one.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Cell(i).IsActiveCell(), i == pick) << pick << " " << i;
    }
}

TEST_F(RewardMenuTest, TheAnnouncementFollowsALanguageChangeFromItsKeys) {
    document["game_data"]["translations"] = {
        {"en", {{"main.tap_to_continue", "Tap"}, {"popup.gold", "+{0} bones"}}},
        {"de", {{"main.tap_to_continue", "Tippen"}, {"popup.gold", "+{0} Knochen"}}}};
    StartPlay();
    Announcement().Setup(RewardData{.bones = 40, .bolts = 2});
    EXPECT_EQ(Announcement().Decoration(), "gems") << "bolts come before bones";
    Announcement().Setup(RewardData{.bones = 40});
    EXPECT_EQ(Announcement().textTap->Text(), "Tap");
    // Going through English and back shows that the title is rebuilt from its key and amount each
    // time. The language is set before the event, because listeners read the new texts when it
    // arrives.
    for (const char* language : {"de", "en", "de"}) {
        CurrentData::Translations()->SetLanguage(language);
        EventBroker::ExecuteEvent(Events::LanguageChanged);
    }
    EXPECT_EQ(Announcement().textTap->Text(), "Tippen");
    EXPECT_EQ(Announcement().textTitle->Text(), "+40 Knochen");

    // With every amount at zero the popup must still open, only without a decoration.
    Announcement().Setup(RewardData{});
    EXPECT_TRUE(Announcement().IsOpen());
    EXPECT_EQ(Announcement().Decoration(), "") << "nothing to show: header only";
}

}  // namespace
}  // namespace play_test
