/*
 * Runs towers in a stepped battle and checks their range, guns, choice of target, shots, power-ups
 * and level changes. Settings and starting save values are written before StartTowers; later
 * changes go straight into the running data, and a standing tower takes them up through an event
 * or an update call. One frame is 0.1 s. The trigger fills a tower's list of zombies during a
 * frame, so tests run one before reading it, while firing at a focus point and leaving the Active
 * state take effect within the call.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "game/Buildings/TowerLevelUpgrader.h"
#include "tests/game/Buildings/TowerFixture.h"

using namespace tower_test;

namespace {

TEST_F(TowerTest, RangeFollowsTheStateAndTheSave) {
    StartTowers();
    Tower& tower = PlaceTower(0, 0, 1, false);
    run->Frames(1);
    // Still under construction: the range is off and Shoot refuses, so a tower cannot fight before
    // it is finished.
    EXPECT_FALSE(tower.shootingArea->ActiveSelf());
    EXPECT_FALSE(tower.Shoot());

    tower.AddBuildTime(1000.0f);
    EXPECT_EQ(tower.State(), BuildingState::Active);
    EXPECT_TRUE(tower.shootingArea->ActiveSelf());
    EXPECT_TRUE(tower.shootingBasic->ActiveSelf());
    EXPECT_FLOAT_EQ(tower.shootingArea->transform.LocalScale().x, 2.0f);

    // The setting hides only the drawn circle. The shooting area must stay active, because its
    // trigger is what fills the list of zombies in range.
    Data().showRange = false;
    EventBroker::ExecuteEvent(Events::TowerRange);
    EXPECT_TRUE(tower.shootingArea->ActiveSelf());
    EXPECT_FALSE(tower.shootingBasic->ActiveSelf());

    // Destroyed: neither the range nor a focus tap may shoot any more.
    tower.SetState(BuildingState::Destroyed);
    EXPECT_FALSE(tower.shootingArea->ActiveSelf());
    PlaceZombie({0.5f, 0.5f, 0.0f});
    // A running wave and a nearby zombie are set up first, so that the empty shot list below comes
    // from the Destroyed state and not from having nothing to do.
    SetWave(true);
    tower.SetShootingFocusPoint({0.5f, 0.5f, 0.0f});
    EXPECT_TRUE(Shots().empty());
}

TEST_F(TowerTest, GunsPerLineAndLevelObjects) {
    StartTowers();
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 2}, {6, 4}};  // line level, guns
    for (auto [lineLevel, guns] : cases) {
        // The level is written directly into the upgrade, so its event is raised by hand before
        // the tower is placed.
        UpgradeManager::Instance->GetUpgrade("tower_guns")->GetDataObject().level = lineLevel;
        EventBroker::ExecuteEvent(Events::UpgradeLevel("tower_guns"));
        Tower& tower = PlaceTower(1, 0);
        EXPECT_EQ(tower.GunsRunning(), guns) << lineLevel;
        tower.SetState(BuildingState::Building);
        run->Frames(12);  // every gun ends at its next wait
        EXPECT_EQ(tower.GunsRunning(), 0) << lineLevel;
        // Each round builds on the same spot, so the old tower leaves the town and its object gets
        // a frame to go before the next one is placed.
        tower.RemoveBuilding(true);
        world->Destroy(&tower.GetGameObject());
        run->Frames(1);
    }
    // A level below 1 (an absent save member) shows the first level; above the last, the last.
    for (auto [level, shown] : {std::pair{0, 0}, {1, 0}, {4, 3}, {30, 8}}) {
        Tower& tower = PlaceTower(-1, 0, level);
        // Level n shows entry n − 1, so 4 gives levels[3]; 0 is held at the first entry and 30 at
        // entry 8.
        EXPECT_EQ(tower.CurrentLevel(), tower.levels[static_cast<size_t>(shown)].Get()) << level;
        EXPECT_TRUE(tower.CurrentLevel()->GetGameObject().ActiveSelf());
        tower.RemoveBuilding(true);
        world->Destroy(&tower.GetGameObject());
        run->Frames(1);
    }
}

TEST_F(TowerTest, RangeListKeptByTriggers) {
    StartTowers();
    Tower& tower = PlaceTower(0, 0);
    const Vector3 at = tower.GetTransform().Position();
    Enemy& a = PlaceZombie(at + Vector3{1.5f, 0.0f, 0.0f});
    Enemy& b = PlaceZombie(at + Vector3{0.0f, -1.0f, 0.0f});
    PlaceZombie(at + Vector3{0.0f, 4.0f, 0.0f});
    run->Frames(1);
    // The zombies 1.5 and 1.0 units away are in; the one 4 units away is not.
    ASSERT_EQ(tower.Enemies().size(), 2u);
    // Back to the pool: out of the list before the line that hid it returns.
    b.Hide();
    ASSERT_EQ(tower.Enemies().size(), 1u);
    EXPECT_EQ(tower.Enemies()[0].Get(), &a);
    // A range upgrade widens the trigger at the next physics step.
    PlaceZombie(at + Vector3{0.0f, 2.4f, 0.0f});
    run->Frames(1);
    // Only the first zombie is left: the new one, 2.4 units away, is outside until the upgrade
    // adds its 1 unit.
    EXPECT_EQ(tower.Enemies().size(), 1u);
    UpgradeManager::Instance->GetUpgrade("tower_range")->GetDataObject().level = 20;  // +1
    EventBroker::ExecuteEvent(Events::UpgradeLevel("tower_range"));
    run->Frames(1);
    EXPECT_EQ(tower.Enemies().size(), 2u);
    // Leaving Active takes the range away at once.
    tower.SetState(BuildingState::Destroyed);
    // No frame runs in between, so SetState itself has to empty the list rather than wait for the
    // trigger.
    EXPECT_TRUE(tower.Enemies().empty());
}

TEST_F(TowerTest, TargetChoiceNearestFocusAndSniper) {
    StartTowers();
    Tower& tower = PlaceTower(0, 0);
    tower.shootingArea->SetActive(false);  // the list is filled by hand, in a known order
    const Vector3 at = tower.GetTransform().Position();
    Enemy& far = PlaceZombie(at + Vector3{1.5f, 0.0f, 0.0f});
    Enemy& near = PlaceZombie(at + Vector3{0.0f, -1.0f, 0.0f});
    Enemy& tie = PlaceZombie(at + Vector3{1.0f, 0.0f, 0.0f});
    for (Enemy* e : {&far, &near, &tie}) tower.AddEnemy(e);
    // A null entry must not disturb the searches that follow.
    tower.AddEnemy(nullptr);
    EXPECT_EQ(tower.FindTarget(), &near) << "nearest; the earlier entered wins a tie";

    // With a focus, distance is measured from that point: 0.1 to `far`, 0.6 to `tie` and about 1.9
    // to `near`, so the zombie farthest from the tower wins.
    tower.SetShootingFocusPoint(at + Vector3{1.6f, 0.0f, 0.0f});
    EXPECT_EQ(tower.FindTarget(), &far);
    tower.ClearShootingFocus();
    EXPECT_FALSE(tower.HasShootingFocus());
    tower.SetShootingFocusPoint({0.0f, 0.0f, 0.0f});  // the origin reads as no focus
    EXPECT_FALSE(tower.HasShootingFocus());

    // Sniper: the strongest, whatever the focus; the earlier entered wins a tie.
    tower.ActivatePowerUp("sniper", 0.2f);
    EXPECT_EQ(tower.FindTarget(), &far);
    // All three had equal health, so the first to enter won above. These hits weaken the other two
    // and leave `tie` the strongest.
    far.Hit(20.0f, false);
    near.Hit(5.0f, false);
    EXPECT_EQ(tower.FindTarget(), &tie);
    tower.DeactivatePowerUp("sniper");

    // A zombie whose pending damage covers its health is not chosen.
    near.AddDamageOnWay(near.Health());
    EXPECT_EQ(tower.FindTarget(), &tie);
    tower.RemoveEnemy(&tie);
    EXPECT_EQ(tower.FindTarget(), &far);
}

TEST_F(TowerTest, FocusTapShootsAtOnceAndEndsAfterItsTime) {
    StartTowers();
    SetWave(true);
    Tower& tower = PlaceTower(0, 0);
    const Vector3 at = tower.GetTransform().Position();
    PlaceZombie(at + Vector3{0.8f, 0.0f, 0.0f});
    run->Frames(1);
    // Counted right before the tap with no frame between, so the one extra shot can only come from
    // the tap itself and not from a gun's own rhythm.
    const size_t before = Shots().size();
    tower.SetShootingFocusPoint(at + Vector3{0.8f, 0.1f, 0.0f});
    EXPECT_EQ(Shots().size(), before + 1);
    EXPECT_TRUE(tower.shootingFocusTargetObject->ActiveSelf());
    run->Frames(54);  // 5.4 s: still on
    EXPECT_TRUE(tower.HasShootingFocus());
    run->Frames(2);  // 5.6 s: off
    EXPECT_FALSE(tower.HasShootingFocus());
    EXPECT_FALSE(tower.shootingFocusTargetObject->ActiveSelf());
}

TEST_F(TowerTest, CriticalShotsAtTheirRateWithAFixedSeed) {
    document["game_data"]["settings"]["tower_critical"] = 0.3;
    StartTowers(5);
    Tower& tower = PlaceTower(0, 0);
    tower.StopAllRoutines();  // the guns stay out of the count
    Enemy& target = PlaceZombie(tower.GetTransform().Position() + Vector3{1.0f, 0.0f, 0.0f});
    run->Frames(1);
    // No event is raised here; UpdateCritical makes the tower take up the new level.
    UpgradeManager::Instance->GetUpgrade("upgrade_critical_hit")->GetDataObject().level = 30;
    tower.UpdateCritical();
    int critical = 0;
    const int shots = 2000;
    for (int i = 0; i < shots; ++i) {
        ASSERT_TRUE(tower.Shoot());
        std::vector<Bullet*> flying = Shots();
        Bullet* shot = nullptr;
        for (Bullet* b : flying)
            if (b->AimedEnemy() == &target && !b->Arrived()) shot = b;
        ASSERT_NE(shot, nullptr);
        if (shot->Critical()) {
            ++critical;
            // A critical shot carries the target's whole health, any other the plain 10.
            EXPECT_FLOAT_EQ(shot->Damage(), target.Health());
        } else {
            EXPECT_FLOAT_EQ(shot->Damage(), 10.0f);
        }
        // Each shot announces its damage on the target. Without this release the sum would soon
        // cover its health, and Shoot would find nobody to aim at. Hiding the bullet before a
        // frame runs keeps it from landing, so the target's health stays the same for all shots.
        target.ReleaseDamageOnWay(shot->Damage());
        shot->Hide();
    }
    // The tolerance accepts 540 to 660 critical shots out of 2000. One standard deviation is about
    // 0.01, so the margin is close to three of them.
    EXPECT_NEAR(static_cast<double>(critical) / shots, 0.3, 0.03);
}

TEST_F(TowerTest, BomberKeepsItsDamageThroughConstructionAndRestoresTheLine) {
    StartTowers();
    Tower& tower = PlaceTower(0, 0, 3, false);
    // Switched on during construction: finishing the building sets up the tower's stats, and that
    // must not overwrite the bomber's damage.
    tower.ActivatePowerUp("bomber", 25.0f);
    tower.AddBuildTime(1000.0f);
    EXPECT_FLOAT_EQ(tower.Stats().Damage(), 25.0f);
    EXPECT_TRUE(tower.Stats().Bomber());
    tower.DeactivatePowerUp("bomber");
    EXPECT_FLOAT_EQ(tower.Stats().Damage(), 20.0f);  // the line at level 3 − 1
    // An unknown name changes nothing, not even the damage passed with it.
    tower.ActivatePowerUp("nothing", 3.0f);
    EXPECT_FLOAT_EQ(tower.Stats().Damage(), 20.0f);
}

TEST_F(TowerTest, TowersKillAWaveOfStillZombies) {
    StartTowers();
    SetWave(true);
    Tower& a = PlaceTower(0, 0);
    Tower& b = PlaceTower(1, 0);
    std::vector<Enemy*> zombies;
    for (int i = 0; i < 3; ++i)
        zombies.push_back(&PlaceZombie(a.GetTransform().Position() +
                                       Vector3{0.3f * static_cast<float>(i), 1.0f, 0.0f}));
    for (Enemy* z : zombies) z->Hit(z->Health() - 25.0f, false);  // three shots each
    run->Frames(150);
    for (Enemy* z : zombies) EXPECT_TRUE(z->Dead());
    // Nothing is left in the air, so the towers stopped firing once the last zombie was dead.
    EXPECT_TRUE(Shots().empty());
    (void)b;
}

TEST_F(TowerTest, MinimumLevelStepsRaiseActiveTowers) {
    // One step only: from wave 5 on, for 10 bolts.
    document["game_data"]["settings"]["tower_level_upgrade"] = {{{"min_wave", 5}, {"price", 10}}};
    save.minTowerLevel = 0;  // absent in an old save: level 1
    save.highestWave = 4;
    StartTowers();
    Tower& active = PlaceTower(0, 0);
    Tower& building = PlaceTower(1, 0, 1, false);
    EXPECT_FALSE(TowerLevelUpgrader::Upgrade()) << "its wave is not reached";
    Data().highestWave = 5;
    const float bolts = Data().bolts;
    ASSERT_TRUE(TowerLevelUpgrader::Upgrade());
    EXPECT_FLOAT_EQ(Data().bolts, bolts - 10.0f);
    // A stored 0 counts as level 1, so the first step leads to 2 and not to 1.
    EXPECT_EQ(Data().minTowerLevel, 2);
    EXPECT_EQ(active.Level(), 2);
    EXPECT_FLOAT_EQ(active.Stats().Damage(), 15.0f);
    // A tower under construction is passed over and keeps its level.
    EXPECT_EQ(building.Level(), 1);
    EXPECT_FALSE(TowerLevelUpgrader::Upgrade()) << "the list has one step";
}

TEST_F(TowerTest, MergeRebuildsOneLevelUpAndNotesTheLevelOnce) {
    document["game_data"]["settings"]["increase_time_on_each_tower_upgrade"] = 2;
    StartTowers();
    Tower& tower = PlaceTower(0, 0, 2);
    // Each level adds the 2 s set above: 6 s at level 2, then 8 s at level 3.
    EXPECT_FLOAT_EQ(tower.buildTime, 6.0f);
    tower.UpgradeLevel();
    EXPECT_EQ(tower.Level(), 3);
    EXPECT_EQ(tower.State(), BuildingState::Building);
    EXPECT_FLOAT_EQ(tower.buildTime, 8.0f);
    EXPECT_FALSE(tower.shootingArea->ActiveSelf());
    EXPECT_EQ(tower.GunsRunning(), 0);
    tower.AddBuildTime(8.0f);
    EXPECT_FLOAT_EQ(tower.Stats().Damage(), 20.0f);
    EXPECT_EQ(tower.CurrentLevel(), tower.levels[2].Get());
    // Set back to 2 and merged again, the tower reaches level 3 a second time; the save must still
    // list that level once.
    tower.SetState(BuildingState::Building);
    tower.SetLevel(2);
    tower.UpgradeLevel();
    EXPECT_EQ(std::count(Data().shownMergeLevel.begin(), Data().shownMergeLevel.end(), 3), 1);
}

}  // namespace
