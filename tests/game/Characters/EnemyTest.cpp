/*
 * Follows zombies and their shots through whole lives: spawning, being hit, frozen or killed,
 * going back to the pool and coming out again. Most tests start the game, place zombies by hand
 * and then read the manager's list, the save, the quests or the town's health. Objects are reused,
 * so much of the checking is about state that could leak from one life into the next. Changes to
 * the settings or enemy records come before StartGame, and time moves on in frames of 0.1 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/Collider2D.h"
#include "game/Characters/EnemyProjectile.h"
#include "game/Scenes/EnemyTemplates.h"
#include "tests/game/Characters/WaveFixture.h"
#include "tests/support/AllocationCounter.h"

namespace wave_test {

namespace {

int ActiveIndicators(const EnemyManager& manager) {
    int n = 0;
    // The container holds zombies as well as labels, so labels are told apart by name. Hidden ones
    // waiting in the pool are not counted.
    for (GameObject* o : manager.enemyContainer->Children())
        n += o->Name() == kCriticalTemplate && o->ActiveInHierarchy();
    return n;
}

}  // namespace

TEST_F(WaveTest, RingSpawnsLieOnTheRingRoundTheTownCentre) {
    StartGame();
    const Vector3 c = Town().GetTownCenter(true);
    for (float angle : {0.0f, 90.0f, 200.0f}) {
        for (int i = 0; i < 10; ++i) {
            Enemy* e = Enemies().SpawnEnemy(1, angle, EnemyBehavior::Attack);
            ASSERT_NE(e, nullptr);
            const Vector3 d = e->GetTransform().Position() - c;
            const float r = std::hypot(d.x, d.y);
            // Ring at 4..4.5 from the centre (distance 0 before a wave), jittered by 0.25.
            EXPECT_GE(r, 3.75f);
            EXPECT_LE(r, 4.75f);
            const float theta = angle * std::numbers::pi_v<float> / 180.0f;
            // The angle is measured from +y towards +x: at 0 `along` is d.y, at 90 it is d.x.
            // `across` is the sideways part, which only the jitter can cause, hence its limit of
            // 0.25 plus a little rounding. The smallest `along` is 4 − 0.25 = 3.75, just above the
            // 3.7 asked for.
            const float along = d.x * std::sin(theta) + d.y * std::cos(theta);
            const float across = -d.x * std::cos(theta) + d.y * std::sin(theta);
            EXPECT_GT(along, 3.7f) << angle;
            EXPECT_LE(std::abs(across), 0.2501f) << angle;
            e->Hide();
        }
    }
}

TEST_F(WaveTest, UnknownIdsAndTemplatesSpawnNothing) {
    document["game_data"]["enemies"].push_back(Record(9, 42, 0, 10));
    StartGame();
    EXPECT_EQ(Enemies().SpawnEnemy(77, 0, EnemyBehavior::Attack), nullptr);
    // This id does have a record, added above, so the null comes from the template it names.
    // Neither failure may leave an entry in the list.
    EXPECT_EQ(Enemies().SpawnEnemy(9, 0, EnemyBehavior::Attack), nullptr);
    EXPECT_TRUE(Enemies().Enemies().empty());
}

TEST_F(WaveTest, APooledZombieComesBackCleanAndIsListedOnce) {
    StartGame();
    Enemy& first = Spawn(2, {5, 5, 0});
    // Leaves as much behind as one life can: lost health, ice, the nuke mark, announced damage and
    // a target. Everything set here is checked on the next life.
    first.Hit(3.0f, false);
    first.Freeze();
    first.nuked = true;
    first.AddDamageOnWay(40.0f);
    first.target = Town().FindClosestWall({5, 5, 0});
    first.canChaseTarget = true;
    first.Hide();

    // Another id on purpose: the same object has to take over the new record's values, not just
    // refill the old ones.
    Enemy& again = Spawn(1, {-5, 5, 0}, 4);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(Enemies().Enemies().size(), 1u);
    EXPECT_EQ(Enemies().GetEnemyByCollider(again.GetComponent<Collider2D>()), &again);
    EXPECT_EQ(again.EnemyId(), 1);
    // The last Spawn argument raises the health: 10 + 0.5 × 4 × 10 = 30. The 40 of announced
    // damage from the last life would cover that, so if it were kept, towers would ignore the
    // zombie.
    EXPECT_EQ(again.Health(), 10.0f + 0.5f * 4.0f * 10.0f);
    EXPECT_EQ(again.Health(), again.MaxHealth());
    EXPECT_EQ(again.DamageOnWay(), 0.0f);
    EXPECT_FALSE(again.Frozen());
    EXPECT_FALSE(again.nuked);
    EXPECT_FALSE(again.Dead());
    EXPECT_FALSE(again.target);
    EXPECT_FALSE(again.canChaseTarget);
    EXPECT_FALSE(again.hpContainer->ActiveSelf()) << "a full bar is hidden";
}

// Waves change their mix of kinds, and a zombie cannot come back as another kind: the
// pool must still hold no more zombies than ever stood at once, and what it lets go
// must leave nothing behind that a new zombie could be mistaken for.
TEST_F(WaveTest, ThePoolHoldsNoMoreZombiesThanEverStoodAtOnce) {
    document["game_data"]["enemies"].push_back(Record(3, 1, 0, 10));
    StartGame();
    // Counts hidden zombies in the pool too, since those are what could pile up. Ones already
    // marked for destruction are left out, as they go at the end of the frame.
    const auto zombies = [this] {
        int n = 0;
        for (GameObject* o : Enemies().enemyContainer->Children())
            n += o->Name() != kCriticalTemplate && !o->IsDestroyPending();
        return n;
    };
    size_t most = 0;
    // Rounds of one kind, then the other, of changing sizes; each round is released
    // before the next, by hiding (the end of a death) or a game over.
    const int sizes[] = {4, 2, 5, 3, 1, 5, 4, 2};
    for (int round = 0; round < 8; ++round) {
        // Round 0 leaves four zombies of id 1 in the pool, and round 1 needs two of id 3. The
        // total may not pass 4, so zombies of the other kind must be let go to make room.
        const int id = round % 2 == 0 ? 1 : 3;
        std::vector<Enemy*> placed;
        for (int i = 0; i < sizes[round]; ++i)
            placed.push_back(&Spawn(id, {static_cast<float>(i) - 2.0f, 5.0f, 0.0f}));
        most = std::max(most, Alive().size());
        EXPECT_LE(zombies(), static_cast<int>(most)) << "round " << round;
        for (Enemy* e : placed) {
            // A zombie that was let go must not still answer for the collider of a new one.
            EXPECT_EQ(Enemies().GetEnemyByCollider(e->GetComponent<Collider2D>()), e);
            EXPECT_EQ(e->EnemyId(), id);
        }
        // Rounds 3 and 7 end by game over, the others by hiding, so both ways back to the pool are
        // covered.
        if (round % 4 == 3)
            Enemies().DisableAllEnemies();
        else
            for (Enemy* e : placed) e->Hide();
        run->Frames(1);
    }
    EXPECT_EQ(most, 5u);
    EXPECT_LE(zombies(), 5);
    EXPECT_LE(Enemies().Enemies().size(), 5u) << "the list keeps no places for the let go";
}

// The body's animator keeps its state through the pool: a zombie that fell in its
// last life must not come back in the death pose, where its attack never lands.
TEST_F(WaveTest, AZombieBackFromThePoolAttacksAgain) {
    StartGame();
    WaveManagerTestAccess::SetWaveActive(Waves(), true);
    // With the farmers hidden and the town cleared, the wall built below is what the zombie is
    // left to attack.
    for (const Ref<Farmer>& f : WorkerManager::Instance->farmers)
        if (f) f->GetGameObject().SetActive(false);
    ClearTown();
    Building* wall = Town().BuildWall(Spot(0, 0), false);
    ASSERT_NE(wall, nullptr);
    wall->SetState(BuildingState::Active);
    const Vector3 at = wall->GetTransform().Position();
    // Steps frame by frame, at most ten a second, and stops at the first loss of health. That
    // early return matters: it leaves the zombie in the middle of its attack, which is when the
    // test kills it. The health is read anew on each call, so earlier strikes do not count.
    auto attackedWithin = [&](double seconds) {
        const float before = wall->Health();
        for (int frame = 0; frame < static_cast<int>(seconds * 10.0); ++frame) {
            run->Frames(1);
            if (wall->Health() < before) return true;
        }
        return false;
    };

    Enemy& first = Spawn(1, at + Vector3{1.5f, 0, 0});
    ASSERT_TRUE(attackedWithin(10.0)) << "a fresh zombie reaches the wall and strikes";
    first.Hit(first.Health(), false);  // killed while it attacks
    Seconds(1.2);
    ASSERT_FALSE(first.GetGameObject().ActiveSelf()) << "the death clip ended the life";

    Enemy& again = Spawn(1, at + Vector3{-1.5f, 0, 0});
    // Without this the test would prove nothing: a different object would have a fresh animator.
    ASSERT_EQ(&again, &first);
    EXPECT_FALSE(again.animator->IsInState("Die"));
    EXPECT_TRUE(attackedWithin(10.0)) << "the pooled zombie strikes again";
}

TEST_F(WaveTest, AKillPaysOnceEvenWhenLateShotsLandOnTheFallingBody) {
    StartGame();
    EventRecorder events({Events::EnemyDied});
    Enemy& e = Spawn(1, {4, 4, 0});
    const float bones = Data().bones;
    const float exp = Data().exp;
    // 4 announced and 6 dealt would give −2; the value has to stop at 0, or later announcements
    // would start from a debt.
    e.AddDamageOnWay(4.0f);
    e.Hit(6.0f, false);
    EXPECT_EQ(e.DamageOnWay(), 0.0f) << "never below zero";
    EXPECT_TRUE(e.hpContainer->ActiveSelf());
    e.Hit(4.0f, false);  // exactly to 0
    EXPECT_TRUE(e.Dead());
    EXPECT_FALSE(e.hpContainer->ActiveSelf());
    // Marked critical, so the label count below also shows that a hit on a dead body brings up no
    // label.
    e.Hit(5.0f, true);  // a late bullet while it falls
    EXPECT_EQ(events.Count("Enemy.Died"), 1);
    // Health 10 × "upgrade_enemy_bones" 10 % = 1 bone; experience counts every hit in full.
    EXPECT_FLOAT_EQ(Data().bones, bones + 1.0f);
    EXPECT_FLOAT_EQ(Waves().collectedGold, 1.0f);
    // The three hits of 6, 4 and 5 add up to 15, although the zombie had only 10 health and the
    // last hit came after its death.
    EXPECT_FLOAT_EQ(Data().exp, exp + 15.0f);
    EXPECT_EQ(Quests().GetQuestProgress("enemies_killed"), 1.0f);
    EXPECT_EQ(Quests().GetQuestProgress("enemy_killed_none"), 1.0f);
    EXPECT_EQ(ActiveIndicators(Enemies()), 0) << "the killing hit was not critical";
    // The death clip ends the life: back to the pool.
    Seconds(1.2);
    EXPECT_FALSE(e.GetGameObject().ActiveSelf());
    EXPECT_EQ(Enemies().AliveEnemies(), 0);
}

TEST_F(WaveTest, WithoutCoinsAKillStillCountsForQuestsButPaysNothing) {
    document["game_data"]["settings"]["gain_coins_when_killing_enemies"] = false;
    StartGame();
    Enemy& e = Spawn(2, {4, 4, 0});
    const float bones = Data().bones;
    e.Hit(100.0f, false);
    EXPECT_EQ(Data().bones, bones);
    EXPECT_EQ(Waves().collectedGold, 0.0f);
    // The quest name follows the kind of zombie: id 2 counts here, while id 1 counted under
    // "enemy_killed_none" above.
    EXPECT_EQ(Quests().GetQuestProgress("enemy_killed_director"), 1.0f);
}

TEST_F(WaveTest, OnlyAKillingCriticalHitShowsItsLabelForFiveSeconds) {
    StartGame();
    Enemy& e = Spawn(1, {4, 4, 0});
    e.Hit(2.0f, true);
    EXPECT_EQ(ActiveIndicators(Enemies()), 0);
    e.Hit(20.0f, true);
    EXPECT_EQ(ActiveIndicators(Enemies()), 1);
    // The two waits bracket the five seconds: still shown at 4.8 s, gone at 5.1 s.
    Seconds(4.8);
    EXPECT_EQ(ActiveIndicators(Enemies()), 1);
    Seconds(0.3);
    EXPECT_EQ(ActiveIndicators(Enemies()), 0);
}

// Critical kills come in bursts in a battle: the labels for them are there from the start.
TEST_F(WaveTest, CriticalLabelsAreMadeAtStartAndThePoolGrowsOnlyPastThem) {
    StartGame();
    // Both baselines are taken after the start, so making the labels is not counted, only handing
    // them out.
    const size_t objects = world->ObjectsCreated();
    const long before = dusk::test::AllocationCounter::Count();
    for (int i = 0; i < EnemyManager::kCriticalLabels; ++i)
        Enemies().SetupCriticalIndicator({0.1f * i, 4, 0});
    // No heap allocation at all may happen while the prepared labels are shown, so a burst of
    // kills costs no memory work in the middle of a battle.
    EXPECT_EQ(dusk::test::AllocationCounter::Count() - before, 0);
    EXPECT_EQ(world->ObjectsCreated(), objects);
    EXPECT_EQ(ActiveIndicators(Enemies()), EnemyManager::kCriticalLabels);
    Enemies().SetupCriticalIndicator({0, 5, 0});
    EXPECT_EQ(ActiveIndicators(Enemies()), EnemyManager::kCriticalLabels + 1)
        << "one more than were made still shows";
    EXPECT_GT(world->ObjectsCreated(), objects);
}

TEST_F(WaveTest, FreezingAgainRestartsTheFullTimeAndDeathThaws) {
    document["game_data"]["settings"]["enemy_freeze_duration"] = 5;
    StartGame();
    Enemy& e = Spawn(1, {4, 4, 0});
    e.Freeze();
    EXPECT_TRUE(e.frozenEffect->ActiveSelf());
    EXPECT_EQ(e.AI()->maxSpeed, 0.0f);
    // Frozen at 0 s and again at 3 s. At 6 s the first freeze would have run out, but the second
    // holds until 8 s; the check at 8.1 s finds the zombie thawed and its speed restored.
    Seconds(3);
    e.Freeze();
    Seconds(3);
    EXPECT_TRUE(e.Frozen());
    Seconds(2.1);
    EXPECT_FALSE(e.Frozen());
    EXPECT_EQ(e.AI()->maxSpeed, e.speed);

    e.Freeze();
    e.Hit(100.0f, false);
    EXPECT_FALSE(e.Frozen());
    EXPECT_FALSE(e.frozenEffect->ActiveSelf());
}

TEST_F(WaveTest, RangeQueriesAreStrictAndTheNukeTakesTheFirstOfEqualGroups) {
    StartGame();
    Enemy& a = Spawn(1, {10, 0, 0});
    Enemy& b = Spawn(1, {10, 1, 0});
    Enemy& c = Spawn(1, {-10, 0, 0});
    Enemy& d = Spawn(1, {-10, 1, 0});
    std::vector<Enemy*> found;
    // `a` is exactly 2 units away here and is left out. From 11.999 it is 1.999 away and counts,
    // while `b`, at about 2.24, stays outside.
    Enemies().GetEnemiesInRange({12, 0, 0}, 2.0f, false, found);
    EXPECT_TRUE(found.empty()) << "exactly at the range is out";
    Enemies().GetEnemiesInRange({11.999f, 0, 0}, 2.0f, false, found);
    EXPECT_EQ(found, std::vector<Enemy*>{&a});

    // Two pairs stand 20 units apart, equal in size, so the order of entry decides. Choosing a
    // target also marks its whole group; the second call therefore moves on to `c`, and the third
    // finds nobody unmarked until the reset.
    EXPECT_EQ(Enemies().FindNukeTargetEnemy(), &a);
    EXPECT_TRUE(a.nuked && b.nuked);
    EXPECT_FALSE(c.nuked || d.nuked);
    EXPECT_EQ(Enemies().FindNukeTargetEnemy(), &c);
    EXPECT_EQ(Enemies().FindNukeTargetEnemy(), nullptr);
    Enemies().ResetNukingStatus();
    EXPECT_FALSE(a.nuked);

    for (Enemy* e : {&a, &b, &c}) e->Freeze();
    // Passing true prefers zombies that are not frozen, and `d` is the only one left, which makes
    // the random choice predictable.
    EXPECT_EQ(Enemies().FindRandomEnemy(true), &d);
    d.Freeze();
    EXPECT_NE(Enemies().FindRandomEnemy(true), nullptr) << "all frozen: any of them";
    Enemies().DisableAllEnemies();
    EXPECT_EQ(Enemies().FindRandomEnemy(false), nullptr);
}

}  // namespace wave_test

namespace wave_test {

TEST_F(WaveTest, AFastShotLandsOnItsTargetInsteadOfJumpingAcross) {
    StartGame();
    WaveManagerTestAccess::SetWaveActive(Waves(), true);
    Building* wall = Town().FindClosestWall({0, 0, 0});
    ASSERT_NE(wall, nullptr);
    const float health = wall->Health();
    GameObject* object = Enemies().TakeFromPool(*Enemies().prefabProjectile);
    ASSERT_NE(object, nullptr);
    auto* shot = object->GetComponent<EnemyProjectile>();
    const Vector3 at = wall->GetTransform().Position();
    // The shot starts only 1.5 units from the wall, a quarter of one step, so without a stop at
    // the target it would fly far past it.
    shot->Setup(nullptr, wall, at + Vector3{0, 1.5f, 0}, 5.0f);
    Time::SetTimeScale(20.0f);  // one frame is 2 s: a step of 6 units
    run->Frames(3);
    // The time scale is global, so it is set back before the checks; otherwise later tests would
    // run at twenty times the speed.
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(shot->Arrived());
    // Three frames ran, yet the damage is dealt once: a shot that has arrived does not strike
    // again.
    EXPECT_EQ(wall->Health(), health - 5.0f);
    EXPECT_LT(Vector3::PlanarDistance(object->transform.Position(), at), 1e-4f);
}

}  // namespace wave_test

namespace wave_test {

// A shot's explosion hides it through an animation event; the animator keeps its state
// while hidden, so every later life of the same shot must still fly, land and hide.
TEST_F(WaveTest, AShotBackFromThePoolExplodesAndHidesAgain) {
    StartGame();
    WaveManagerTestAccess::SetWaveActive(Waves(), true);
    Building* wall = Town().FindClosestWall({0, 0, 0});
    ASSERT_NE(wall, nullptr);
    const Vector3 at = wall->GetTransform().Position();
    GameObject* first = nullptr;
    for (int life = 0; life < 3; ++life) {
        GameObject* object = Enemies().TakeFromPool(*Enemies().prefabProjectile);
        ASSERT_NE(object, nullptr);
        // The first life fixes which object is expected. A shot that failed to hide would stay out
        // of the pool, and the next round would get a different one.
        if (!first) first = object;
        EXPECT_EQ(object, first) << "life " << life << ": the hidden shot is handed out again";
        const float health = wall->Health();
        object->GetComponent<EnemyProjectile>()->Setup(nullptr, wall, at + Vector3{0, 1, 0}, 5);
        // Nine seconds, plenty for a flight of one unit and the explosion after it. Health is
        // compared with the value at the start of the same life, so each life must deal its own 5
        // damage.
        run->Frames(90);
        EXPECT_EQ(wall->Health(), health - 5.0f) << "life " << life;
        EXPECT_FALSE(object->ActiveSelf()) << "life " << life << ": back in the pool";
    }
}

}  // namespace wave_test
