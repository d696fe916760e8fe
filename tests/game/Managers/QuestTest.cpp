// Quests: counters, one step completing per check, claiming in save-list order,
// the claim sequence and the task badge.
#include <cmath>

#include "tests/support/AllocationCounter.h"
#include "tests/support/EconomyFixture.h"

namespace economy_test {
namespace {

using Seen = std::vector<std::string>;

TEST_F(EconomyTest, ACounterBeyondSeveralGoalsCompletesOneStepAtATime) {
    StartGame();  // enemies_killed: goals 10 and 50
    EventRecorder events({Events::QuestUpdate, Events::WalletUpdate}, {Events::QuestClaimable});
    QuestData& quest = *Quests().GetQuest("enemies_killed");

    // One increase runs one check, and one check completes at most one step. 60 passes both goals,
    // yet only the step with goal 10 is done and 50 becomes the current goal.
    Quests().IncreaseQuestProgress("enemies_killed", 60.0f);
    EXPECT_FLOAT_EQ(Quests().GetQuestProgress("enemies_killed"), 60.0f);
    EXPECT_EQ(quest.GetCurrentStep(), 1) << "step 0 only";
    EXPECT_TRUE(quest.IsClaimable());
    EXPECT_FLOAT_EQ(quest.GetCurrentGoal(), 50.0f);
    EXPECT_EQ(events.seen, (Seen{"Quest.Update", "Quest.Claimable=true"}));

    events.Clear();
    // Returns the index of the step it paid. Bones go from 1000 to 1005, and the check that
    // follows the claim completes step 1, which is why the last event says claimable again.
    EXPECT_EQ(Quests().ClaimQuest("enemies_killed"), 0);
    EXPECT_FLOAT_EQ(Data().bones, 1005.0f);
    EXPECT_FLOAT_EQ(Data().bolts, 101.0f);
    EXPECT_EQ(quest.GetCurrentStep(), 2) << "the claim completes the step the counter passed";
    EXPECT_TRUE(quest.IsMax());
    EXPECT_FLOAT_EQ(quest.GetCurrentGoal(), -1.0f);
    EXPECT_EQ(quest.GetQuestStep(), nullptr);
    EXPECT_EQ(events.seen,
              (Seen{"Wallet.Update", "Wallet.Update", "Quest.Update", "Quest.Claimable=true"}));

    ASSERT_FALSE(AnalyticsEvents().empty());
    EXPECT_EQ(AnalyticsEvents().back(), "quest_claim:enemies_killed=0");
    EXPECT_EQ(Quests().ClaimQuest("enemies_killed"), 1);
    EXPECT_FALSE(quest.IsClaimable());
    EXPECT_EQ(quest.GetCurrentIconIndex(), 2);
    EXPECT_EQ(events.seen.back(), "Quest.Claimable=false");
    // With nothing left to claim the result is -1, which cannot be mistaken for step 0.
    EXPECT_EQ(Quests().ClaimQuest("enemies_killed"), -1) << "finished quests stay finished";
    Quests().IncreaseQuestProgress("enemies_killed", 1000.0f);
    EXPECT_EQ(quest.GetCurrentStep(), 2);
}

TEST_F(EconomyTest, OnlyPositiveAmountsCount) {
    StartGame();
    EventRecorder events({Events::QuestUpdate}, {Events::QuestClaimable});
    Quests().IncreaseQuestProgress("build_towers", 0.0f);
    Quests().IncreaseQuestProgress("build_towers", -3.0f);
    // NaN fails every comparison, so a check for amount > 0 turns it away, while one that rejects
    // amount <= 0 would let it through and spoil the counter for good.
    Quests().IncreaseQuestProgress("build_towers", std::nanf(""));
    // Refused amounts do not even create a counter entry of zero.
    EXPECT_TRUE(Data().questCounterSaveData.empty());
    EXPECT_TRUE(events.seen.empty());
}

TEST_F(EconomyTest, ACounterWithoutAQuestStillAccumulates) {
    StartGame();
    // Counters are kept by id whether or not a quest uses them. Only the completion check needs a
    // quest, and without one it returns false and saves no step.
    Quests().IncreaseQuestProgress("enemy_killed_jetman", 1.0f);
    Quests().IncreaseQuestProgress("enemy_killed_jetman", 2.0f);
    EXPECT_FLOAT_EQ(Quests().GetQuestProgress("enemy_killed_jetman"), 3.0f);
    EXPECT_FLOAT_EQ(Quests().GetQuestProgress("never_counted"), 0.0f);
    EXPECT_TRUE(Data().questSaveData.empty());
    EXPECT_FALSE(Quests().CheckQuestDone("enemy_killed_jetman"));
}

TEST_F(EconomyTest, ClaimTakesTheEarliestUnclaimedEntryFirst) {
    save.questCounterSaveData = {{"enemies_killed", 70.0f}};
    // An entry holds the id, the step and whether it was claimed. Step 1 stands first here, so its
    // 20 bones are paid before the 5 of step 0.
    save.questSaveData = {{"enemies_killed", 1, false}, {"enemies_killed", 0, false}};
    StartGame();
    QuestData& quest = *Quests().GetQuest("enemies_killed");
    ASSERT_NE(quest.GetClaimableReward(), nullptr);
    EXPECT_FLOAT_EQ(quest.GetClaimableReward()->bones, 20.0f) << "save-list order, not step order";
    EXPECT_EQ(quest.Claim(), 1);
    EXPECT_FLOAT_EQ(quest.GetClaimableReward()->bones, 5.0f);
    EXPECT_EQ(quest.Claim(), 0);
    EXPECT_EQ(quest.Claim(), -1);
    EXPECT_EQ(quest.GetClaimableReward(), nullptr);
}

TEST_F(EconomyTest, ACompletedStepIsNotCompletedTwice) {
    // A damaged record: entry for step 1 without step 0, so the current step (1) exists.
    save.questCounterSaveData = {{"enemies_killed", 70.0f}};
    save.questSaveData = {{"enemies_killed", 1, true}};
    StartGame();
    // The current step follows the number of entries, here one, so it points at step 1, whose goal
    // of 50 the counter has passed. The check must notice the existing entry, or the step would be
    // saved twice and could be paid again.
    EXPECT_FALSE(Quests().CheckQuestDone("enemies_killed"));
    EXPECT_EQ(Data().questSaveData.size(), 1u);
}

TEST_F(EconomyTest, TaskBadgeIsCheckedOnDataLoadedWhileEnabled) {
    save.questSaveData = {{"build_towers", 0, false}};
    StartGame();
    // Created after the start, so events raised while the game was loading are not counted.
    EventRecorder events({}, {Events::QuestClaimable});
    EventBroker::ExecuteEvent(Events::DataLoaded);
    EXPECT_EQ(events.seen, Seen{"Quest.Claimable=true"});
    Quests().SetEnabled(false);
    EventBroker::ExecuteEvent(Events::DataLoaded);
    // A disabled manager no longer reacts to the load, so the count stays at one.
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(EconomyTest, ClaimingANamedStepTheLadderLacksClearsItWithoutPaying) {
    save.questSaveData = {{"build_towers", 7, false}};
    StartGame();
    // The entry is marked as claimed although there is no reward to pay. Left unclaimed, it would
    // keep the quest claimable with nothing to collect.
    EXPECT_EQ(Quests().ClaimQuest("build_towers"), 7);
    EXPECT_FLOAT_EQ(Data().bones, 1000.0f);
    EXPECT_FALSE(Quests().GetQuest("build_towers")->IsClaimable());
}

// A kill may start a counter and complete steps in a battle frame: ids longer than a
// string holds in place are made when the data loads, not then.
TEST_F(EconomyTest, ALongIdCountsAndCompletesStepsWithoutAllocating) {
    // At 31 characters the id is too long for the in-place storage of the common string
    // implementations, so any copy made while counting would show up as an allocation. It is a
    // ready string because passing a literal could build a temporary and be counted too.
    const std::string id = "enemy_killed_constructionworker";
    document["game_data"]["quests"].push_back(
        {{"id", id}, {"description", "q.kill"}, {"steps", {{{"goal", 1}}, {{"goal", 2}}}}});
    StartGame();
    const long before = dusk::test::AllocationCounter::Count();
    // The first call brings the counter to 1 and completes step 0; the second brings it to 2 and
    // completes step 1. Both the new counter and the two new entries are thus covered by the
    // measurement.
    Quests().IncreaseQuestProgress(id, 1.0f);
    Quests().IncreaseQuestProgress(id, 1.0f);
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_FLOAT_EQ(Quests().GetQuestProgress(id), 2.0f);
    ASSERT_EQ(Data().questSaveData.size(), 2u);
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(Data().questSaveData[step].id, id);
        EXPECT_EQ(Data().questSaveData[step].step, step);
    }
}

}  // namespace
}  // namespace economy_test
