/*
 * Checks how queued rewards are paid out and announced. A test fills the popup manager's rewards
 * list and calls GiveRewards, which grants an item, marks it and may open the announcement popup;
 * the rest of the queue then waits until that popup closes. Effects are read from the wallet, the
 * upgrade lines, the worker count and the popup itself. StartPlay has to come first, since the
 * managers are reached through their Instance slots.
 */
#include <gtest/gtest.h>

#include "game/Data/CurrentData.h"
#include "game/UI/UIPopupReward.h"
#include "tests/game/UI/PlayFixture.h"

namespace play_test {
namespace {

class RewardDeliveryTest : public PlayTest {
protected:
    PopupManager& Popups() { return *PopupManager::Instance; }
    // Reads the title from the popup's JSON description. Describe has to leave an object behind,
    // because value() throws on a null; a missing title gives an empty string.
    static std::string Title(const UIPopupReward& popup) {
        nlohmann::json out;
        popup.Describe(out);
        return out.value("title", "");
    }
    // Searches inactive objects too, since the tests also question the popup while it is closed.
    UIPopupReward& Announcement() {
        return *world->FindIncludingInactive("RewardPopup")->GetComponent<UIPopupReward>();
    }
    RewardItem Item(std::string id, float amount) {
        RewardItem item;
        item.id = std::move(id);
        item.amount = amount;
        return item;
    }
    // Meant for lines the configuration has: the result of GetUpgrade is used without a check.
    int Level(const char* line) { return UpgradeManager::Instance->GetUpgrade(line)->GetLevel(); }
};

TEST_F(RewardDeliveryTest, EachKindGrantsAndAnnouncesItsOwnCurrency) {
    // The bones and bolts are expected gains, not totals. An empty decoration means that no
    // announcement may open, and a null title skips the title check.
    struct Case {
        const char* id;
        float amount;
        float collected;  // bones of the last wave
        float bones, bolts;
        const char* decoration;
        const char* title;
    };
    // For the percentage rows, 10 percent of 125 is 12.5 and becomes 12, while 10 percent of 135
    // is 13.5 and becomes 14. Gems and bolts are both paid into bolts.
    const Case cases[] = {
        {"gold", 150, 0, 150, 0, "gold", "+150 bones"},
        // A percentage of the wave's bones, halves to the even neighbour.
        {"bones", 10, 125, 12, 0, "gold", "+12 bones"},
        {"bones", 10, 135, 14, 0, "gold", "+14 bones"},
        {"gems", 3, 0, 0, 3, "gems", nullptr},
        {"bolts", 2, 0, 0, 2, "gems", nullptr},
        {"no_such_kind", 5, 0, 0, 0, "", nullptr},
    };
    document["game_data"]["translations"] = {{"en", {{"popup.gold", "+{0} bones"}}}};
    for (const Case& c : cases) {
        StartPlay();
        WaveManager::Instance->collectedGold = c.collected;
        // Gains are measured against these values because the wallet need not start empty.
        const float bones = dm->data.bones, bolts = dm->data.bolts;
        Popups().rewards = {Item(c.id, c.amount)};
        Popups().GiveRewards();
        EXPECT_FLOAT_EQ(dm->data.bones - bones, c.bones) << c.id;
        EXPECT_FLOAT_EQ(dm->data.bolts - bolts, c.bolts) << c.id;
        EXPECT_TRUE(Popups().rewards[0].rewarded) << c.id << ": marked granted either way";
        EXPECT_EQ(Announcement().Decoration(), c.decoration) << c.id;
        EXPECT_EQ(Announcement().IsOpen(), *c.decoration != 0) << c.id;
        if (c.title) {
            EXPECT_EQ(Title(Announcement()), c.title);
        }
        // Ends this game by hand so that the next case starts from a fresh one. GoogleTest calls
        // TearDown again after the body, so it has to stand a second call in a row.
        TearDown();
    }
}

TEST_F(RewardDeliveryTest, UpgradeRewardsRaiseTheirLineAndSkipALineAtItsTopOrMissing) {
    StartPlay();
    const int range = Level("tower_range");
    Popups().rewards = {Item("tower_range", 1), Item("worker_speed", 1)};
    Popups().GiveRewards();
    EXPECT_EQ(Level("tower_range"), range + 1);
    EXPECT_TRUE(Popups().rewards[1].rewarded) << "a line the configuration lacks is skipped";
    EXPECT_FALSE(Announcement().IsOpen()) << "an upgrade has no announcement";

    // Raises the line to its top directly, without rewards, so that the next reward meets a line
    // with no level left.
    UpgradeData* line = UpgradeManager::Instance->GetUpgrade("tower_range");
    while (!line->IsMax()) line->UpgradeLevel();
    const int top = Level("tower_range");
    Popups().rewards = {Item("tower_range", 1)};
    Popups().GiveRewards();
    EXPECT_EQ(Level("tower_range"), top);
}

TEST_F(RewardDeliveryTest, FarmersAnnounceOnlyWhatThePopulationLimitLetIn) {
    StartPlay();
    const int farmers = WorkerManager::Instance->GetTotalWorkers();
    // Leaves room for one more farmer, so of the three in the reward a single one gets in.
    CurrentData::Settings()->populationLimit = farmers + 1;
    Popups().rewards = {Item("civilians", 3)};
    Popups().GiveRewards();
    EXPECT_EQ(WorkerManager::Instance->GetTotalWorkers(), farmers + 1);
    EXPECT_EQ(Announcement().Decoration(), "workers");
    // There is no translation for this key here, so the key itself appears as the title.
    EXPECT_EQ(Title(Announcement()), "popup.workers");
    // Closes the first announcement; otherwise the check at the end would see it still open and
    // could not tell whether the second reward opened one.
    Announcement().Hide();

    Popups().rewards = {Item("civilians", 2)};
    Popups().GiveRewards();
    EXPECT_FALSE(Announcement().IsOpen()) << "no farmer came in: nothing to announce";
}

TEST_F(RewardDeliveryTest, TheQueueAnnouncesOneRewardAtATimeInOrderAndGrantsEachOnce) {
    StartPlay();
    const float bones = dm->data.bones, bolts = dm->data.bolts;
    Popups().rewards = {Item("gold", 10), Item("gems", 2)};
    Popups().GiveRewards();
    EXPECT_EQ(Announcement().Decoration(), "gold");
    EXPECT_FALSE(Popups().rewards[1].rewarded) << "the second waits for the first to close";
    EXPECT_FLOAT_EQ(dm->data.bolts, bolts);

    Announcement().Close();  // the close animation, then the next reward a frame later
    Frames(4);
    EXPECT_TRUE(Popups().rewards[1].rewarded);
    EXPECT_EQ(Announcement().Decoration(), "gems");
    EXPECT_FLOAT_EQ(dm->data.bolts - bolts, 2.0f);
    Announcement().Close();
    Frames(4);
    // Both items are still in the list, and only their rewarded marks keep them from being paid
    // again.
    Popups().GiveRewards();  // calling again grants nothing twice
    EXPECT_FLOAT_EQ(dm->data.bones - bones, 10.0f);
    EXPECT_FLOAT_EQ(dm->data.bolts - bolts, 2.0f);
    EXPECT_FALSE(Announcement().IsOpen());

    Popups().rewards.clear();
    Popups().GiveRewards();  // an empty queue does nothing
}

TEST_F(RewardDeliveryTest, APopupNobodyRegisteredIsALoggedNoOp) {
    StartPlay();
    EXPECT_FALSE(Popups().Show(PopupManager::kSettings));
    EXPECT_FALSE(Popups().IsOpen(PopupManager::kSettings));
    // The registered popup shows that the refusal above concerns the unknown name and not showing
    // as such.
    EXPECT_TRUE(Popups().Show(PopupManager::kReward));
    EXPECT_EQ(Popups().OpenPopups(), std::vector<std::string>{PopupManager::kReward});
}

}  // namespace
}  // namespace play_test
