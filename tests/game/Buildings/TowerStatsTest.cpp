#include <gtest/gtest.h>

#include <optional>

#include "game/Buildings/TowerStats.h"
#include "game/Data/SettingsData.h"
#include "game/Data/UpgradeData.h"

using namespace dusk::game;

namespace {

SettingsData Settings() {
    SettingsData s;
    s.towerRof = 1.0f;
    s.towerDamage = 10.0f;
    s.towerRange = 2.0f;
    s.towerCritical = 0.02f;
    s.towerBulletSpeed = 2.5f;
    return s;
}

// The shipped damage line: 10 at level 0, 5 more per level.
UpgradeData DamageLine() {
    UpgradeData line;
    line.id = "single_tower_damage";
    line.enabled = true;
    line.start = 10.0f;
    line.step = 5.0f;
    line.max = 400.0f;
    return line;
}

TowerStats Built(float rof, float range, float critical, int level, bool withLine) {
    TowerStats stats;
    stats.ApplySettings(Settings());
    const UpgradeData line = DamageLine();
    std::optional<float> value;
    if (withLine) value = line.GetValue(TowerStats::ClampLevel(level) - 1);
    stats.UpdateDamage(value, level);
    stats.UpdateRof(rof);
    stats.UpdateRange(range);
    stats.UpdateCritical(critical);
    return stats;
}

TEST(TowerStats, FollowsUpgradeLinesAndLevel) {
    struct Case {
        float rof, range, critical;
        int level;
        bool withLine;
        float interval, rangeScale, chance, damage;
    };
    const Case cases[] = {
        // Upgrades at their start keep the settings.
        {100, 100, 2, 1, true, 1.0f, 2.0f, 0.02f, 10},
        // Each rate-of-fire point above 100 takes 0.01 s, each range point adds 0.01.
        {160, 200, 30, 1, true, 0.4f, 3.0f, 0.30f, 10},
        // The damage line is read one level below the tower's.
        {100, 100, 2, 3, true, 1.0f, 2.0f, 0.02f, 20},
        {100, 100, 2, 9, true, 1.0f, 2.0f, 0.02f, 50},
        // Without the line a tower deals its level; a level below 1 counts as 1.
        {100, 100, 2, 4, false, 1.0f, 2.0f, 0.02f, 4},
        {100, 100, 2, 0, false, 1.0f, 2.0f, 0.02f, 1},
        {100, 100, 2, 0, true, 1.0f, 2.0f, 0.02f, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rof " << c.rof << " range " << c.range << " level "
                                        << c.level << " line " << c.withLine);
        const TowerStats s = Built(c.rof, c.range, c.critical, c.level, c.withLine);
        EXPECT_NEAR(s.ShootingInterval(), c.interval, 1e-5f);
        EXPECT_NEAR(s.RangeScale(), c.rangeScale, 1e-5f);
        EXPECT_NEAR(s.Range(), c.rangeScale * 5.0f, 1e-4f);
        EXPECT_NEAR(s.CriticalChance(), c.chance, 1e-6f);
        EXPECT_FLOAT_EQ(s.Damage(), c.damage);
    }
}

TEST(TowerStats, DamageKeepsTwoDecimalsAndRoundsUpPerShot) {
    TowerStats s;
    s.ApplySettings(Settings());
    s.UpdateDamage(12.345f, 1);
    EXPECT_FLOAT_EQ(s.BulletDamage(), 12.34f);  // 1234.5 to the even neighbour
    EXPECT_FLOAT_EQ(s.Damage(), 13.0f);
}

TEST(TowerStats, GunsForTheGunLine) {
    const std::pair<float, int> cases[] = {{1.0f, 1}, {2.0f, 2},  {1.5f, 2},   {4.0f, 4},
                                           {0.0f, 0}, {-1.0f, 0}, {1000.0f, 8}};
    for (auto [value, guns] : cases) EXPECT_EQ(TowerStats::GunCount(value), guns) << value;
}

TEST(TowerStats, IntervalUnderPowerUpsAndItsFloor) {
    TowerStats s = Built(100, 100, 2, 1, true);
    s.ActivateGunner(2.0f, 0.8f);
    EXPECT_FLOAT_EQ(s.ShootingInterval(), 0.5f);
    EXPECT_NEAR(s.RangeScale(), 1.6f, 1e-6f);
    s.DeactivateGunner();
    s.ActivateSniper(0.2f, 2.0f);
    EXPECT_FLOAT_EQ(s.ShootingInterval(), 2.0f);
    EXPECT_FLOAT_EQ(s.RangeScale(), 4.0f);
    EXPECT_FLOAT_EQ(s.Damage(), 20.0f);
    EXPECT_NEAR(s.CriticalChance(), 0.22f, 1e-6f);
    s.DeactivateSniper();
    EXPECT_FLOAT_EQ(s.ShootingInterval(), 1.0f);
    EXPECT_NEAR(s.CriticalChance(), 0.02f, 1e-6f);

    // A gunner value of 0 leaves the interval alone instead of dividing by it.
    s.ActivateGunner(0.0f, 0.8f);
    EXPECT_FLOAT_EQ(s.ShootingInterval(), 1.0f);
    s.DeactivateGunner();
    // Rate of fire at the end of the scale: an interval of 0 or less is floored.
    for (float rof : {200.0f, 250.0f}) {
        s.UpdateRof(rof);
        EXPECT_FLOAT_EQ(s.ShootingInterval(), TowerStats::kMinShootingInterval) << rof;
    }
}

TEST(TowerStats, CriticalShotCarriesTheTargetsHealthWhateverTheBonus) {
    TowerStats s = Built(100, 100, 2, 1, true);
    s.ActivateSniper(0.2f, 2.0f);
    EXPECT_FLOAT_EQ(s.ShotDamage(true, 37.0f), 37.0f);
    EXPECT_FLOAT_EQ(s.ShotDamage(false, 37.0f), 20.0f);
}

TEST(TowerStats, BomberDamageSurvivesASetUpAndIsNotRemembered) {
    TowerStats s = Built(100, 100, 2, 3, true);
    s.ActivateBomber(25.0f);
    EXPECT_FLOAT_EQ(s.Damage(), 25.0f);
    // A tower finishing construction re-runs its set-up while the bomber is on.
    s.ApplySettings(Settings());
    s.UpdateDamage(20.0f, 3);
    EXPECT_FLOAT_EQ(s.Damage(), 25.0f);
    // Off: the value comes from the line as it stands now, not from before.
    s.DeactivateBomber(35.0f, 6);
    EXPECT_FLOAT_EQ(s.Damage(), 35.0f);
    EXPECT_FALSE(s.Bomber());
}

}  // namespace
