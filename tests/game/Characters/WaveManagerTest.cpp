/*
 * Plays waves in the town scene and checks when they spawn, chain, are lost and grow. Time moves
 * through `Seconds`, ten frames to a second, so many tests stop just before a delay ends and again
 * just after it. Changes to the save or the document come before `StartGame`, which builds the
 * scene from them. A cleared wave leads straight to the next one, while a lost run stays active
 * until `FinishGame`.
 */
#include <gtest/gtest.h>

#include "tests/game/Characters/WaveFixture.h"

namespace wave_test {

namespace {

struct RewardCall {
    float rewardModifier = 0;
    int gained = -1, lost = -1;
    bool won = false;
    int calls = 0;
};

// The hook keeps a reference to `out`, so `out` must live as long as the hook can fire.
void RecordRewards(WaveManager& waves, RewardCall& out) {
    waves.hooks.rewardMenu = [&out](float modifier, int gained, int lost, bool won) {
        // The right side is built in full before it is assigned, so `out.calls` still holds the
        // old count and goes up by one with each call.
        out = {modifier, gained, lost, won, out.calls + 1};
    };
}

}  // namespace

TEST_F(WaveTest, ClearedWavesChainIntoTheNextWithoutEndingTheRun) {
    StartGame();
    EventRecorder events({Events::WaveStart, Events::WaveEnd, Events::WaveReady});
    Waves().StartFirstWave();
    EXPECT_TRUE(Waves().IsWaveActive());
    EXPECT_EQ(Waves().enemiesInWave, 2);
    // 1.9 s is 19 frames and the 0.2 s below adds two, which puts the checks on either side of the
    // 2 s delay.
    Seconds(1.9);
    EXPECT_TRUE(Alive().empty()) << "spawning waits 2 s";
    Seconds(0.2);
    ASSERT_EQ(Alive().size(), 2u);
    EXPECT_EQ(KillAll(), 2);
    Seconds(1.9);
    EXPECT_EQ(Data().wave, 0) << "the next wave comes 2 s after the last death";
    Seconds(0.2);
    EXPECT_EQ(Data().wave, 1);
    EXPECT_EQ(Data().highestWave, 1);
    EXPECT_EQ(events.Count("Wave.Start"), 2);
    EXPECT_EQ(events.Count("Wave.End"), 0);
    EXPECT_TRUE(Waves().IsWaveActive());
    // Wave 1 of the table: (0°, 1, 2) and (90°, 2, 1) interleaved.
    EXPECT_EQ(Waves().PendingSpawns(), 3);
    // The entry at 0° comes first in the list, so kind 1 leads although the wave also has kind 2.
    EXPECT_EQ(Waves().NextSpawn().enemyId, 1);
    EXPECT_FLOAT_EQ(Waves().RewardModifier(), 1.3f);
    EXPECT_EQ(Quests().GetQuestProgress("waves_finished"), 1.0f);
}

TEST_F(WaveTest, ALostTownEndsTheRunAndContinueRebuildsAndSetsTheWaveBack) {
    save.wave = 1;
    save.highestWave = 3;
    StartGame();
    RewardCall reward;
    RecordRewards(Waves(), reward);
    EventRecorder events({Events::GameOver, Events::WaveEnd});
    // Counted before the town is emptied, to compare with what `FinishGame` rebuilds.
    const size_t buildings = Town().Buildings().size();
    ASSERT_GT(buildings, 0u);
    EmptyTown();  // the save keeps the town, as a town with no building is not captured
    Waves().StartFirstWave();
    Seconds(4.9);
    EXPECT_FALSE(Waves().IsGameOver());
    Seconds(0.2);
    EXPECT_TRUE(Waves().IsGameOver()) << "checked 5 s after the start though nothing died";
    EXPECT_EQ(events.Count("Game.Over"), 0) << "announced after 3 s";
    Seconds(3.1);
    EXPECT_EQ(events.Count("Game.Over"), 1);
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(reward.calls, 1);
    EXPECT_FALSE(reward.won);
    EXPECT_FLOAT_EQ(reward.rewardModifier, 1.0f);
    EXPECT_TRUE(Waves().IsWaveActive()) << "the run lasts until the reward menu continues";

    Waves().FinishGame();
    EXPECT_FALSE(Waves().IsWaveActive());
    EXPECT_FALSE(Waves().IsGameOver());
    EXPECT_EQ(events.Count("Wave.End"), 1);
    EXPECT_EQ(Data().wave, 1) << "highest wave 3 less the set-back of 2";
    run->Frames(2);
    EXPECT_EQ(Town().Buildings().size(), buildings);
    EXPECT_GE(WorkerManager::Instance->GetTotalWorkers(), 1);
}

TEST_F(WaveTest, LosingAtTheFirstWavesSetsTheCounterToZero) {
    save.wave = 1;
    save.highestWave = 1;
    StartGame();
    EmptyTown();
    Waves().StartFirstWave();
    // Long enough for the check at 5 s and the announcement 3 s after it.
    Seconds(8.2);
    ASSERT_TRUE(Waves().IsGameOverShown());
    Waves().FinishGame();
    // Highest wave 1 less the set-back of 2 would be -1, so the counter stops at 0.
    EXPECT_EQ(Data().wave, 0);
}

TEST_F(WaveTest, DeathsOnlyCountWhileAGameOverIsPending) {
    StartGame();
    Waves().StartFirstWave();
    Seconds(2.1);
    ASSERT_EQ(Alive().size(), 2u);
    Waves().GameOver(false);
    KillAll();
    // Longer than the 2 s after which a cleared wave would bring the next one.
    Seconds(2.5);
    EXPECT_EQ(Data().wave, 0) << "no wave is cleared under a pending game over";
    EXPECT_TRUE(Waves().IsGameOver());
}

TEST_F(WaveTest, SpawnsThatMakeNoZombieNeitherCountNorHoldTheWave) {
    document["game_data"]["waves_v2"][0] = {{0, 99, 3}, {0, 1, 1}};
    StartGame();
    Waves().StartFirstWave();
    // The three of kind 99 are counted at first, 3 + 1 = 4. They have no record, so after spawning
    // they are taken off again and one is left to kill.
    EXPECT_EQ(Waves().EnemiesToKill(), 4);
    Seconds(2.1);
    EXPECT_EQ(Waves().EnemiesSpawned(), 1);
    EXPECT_EQ(Waves().EnemiesToKill(), 1);
    KillAll();
    Seconds(2.2);
    EXPECT_EQ(Data().wave, 1);

    // A wave whose every entry rounds to nothing ends by itself.
    document["game_data"]["waves_v2"][0] = {{0, 1, 0.4}};
    // Takes the first scene down so that `StartGame` can build another from the changed document.
    // The test framework calls `TearDown` once more at the end, so it has to bear a second call.
    TearDown();
    StartGame();
    Waves().StartFirstWave();
    Seconds(4.3);
    EXPECT_EQ(Data().wave, 1);
}

TEST_F(WaveTest, AFarmerWhoTurnsIntoNoZombieDoesNotHoldTheWave) {
    StartGame();
    Waves().StartFirstWave();
    Seconds(2.1);
    Farmer* farmer = nullptr;
    for (const Ref<Farmer>& f : WorkerManager::Instance->farmers)
        if (f) farmer = f.Get();
    ASSERT_NE(farmer, nullptr);
    farmer->enemyId = 99;  // no such record: the turn ends without a zombie
    farmer->StartTransforming();
    KillAll();
    EXPECT_EQ(Waves().EnemiesToKill(), 1) << "the turning farmer still counts";
    Seconds(5.0);
    EXPECT_EQ(Data().wave, 1);
}

TEST_F(WaveTest, TheLimitHoldsSpawningUntilZombiesDie) {
    document["game_data"]["settings"]["zombies_in_wave_limit"] = 0;
    document["game_data"]["waves_v2"][0] = {{0, 1, 3}};
    StartGame();
    Waves().StartFirstWave();
    Seconds(2.1);
    // A limit of 0 still lets one zombie in, otherwise the wave could not go on.
    ASSERT_EQ(Alive().size(), 1u);
    Seconds(3);
    EXPECT_EQ(Alive().size(), 1u);
    KillAll();
    Seconds(1.1);
    EXPECT_EQ(Alive().size(), 1u) << "one more, seen within the second";
    // Of three zombies one is dead and one is alive, which leaves one waiting.
    EXPECT_EQ(Waves().PendingSpawns(), 1);
}

TEST_F(WaveTest, WavesPastTheTableAreStrongerAndScaleTheirZombies) {
    save.highestWave = 9;  // the start sets the wave back to 7; the table holds five
    StartGame();
    // Wave 7 lies three past the table's last index, 4, so the modifier is 1.15.
    EXPECT_FLOAT_EQ(Waves().Modifier(), 1.0f + 0.05f * 3.0f);
    Waves().StartFirstWave();
    Seconds(2.1);
    ASSERT_FALSE(Alive().empty());
    for (Enemy* e : Alive()) {
        const float h = e->EnemyId() == 1 ? 10.0f : 20.0f;
        // With the fixture's rate of 0.5, wave 7 adds 3.5 times the base health: 10 becomes 45 and
        // 20 becomes 90.
        EXPECT_EQ(e->MaxHealth(), h + 0.5f * 7.0f * h);
    }
}

}  // namespace wave_test
