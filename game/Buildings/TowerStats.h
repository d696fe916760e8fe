#pragma once
// The numbers a tower shoots with: the base from the settings, the player's
// upgrade lines, its level and the tower power-ups on it. Plain arithmetic,
// kept apart from the tower so the rules can be checked without a scene.
#include <optional>

namespace dusk::game {

struct SettingsData;

class TowerStats {
public:
    /// Shortest time between two shots of one gun, seconds: a rate-of-fire value
    /// past the scale's end must not make a gun fire every frame.
    static constexpr float kMinShootingInterval = 0.05f;
    /// Most guns one tower runs, whatever the "tower_guns" line says.
    static constexpr int kMaxGuns = 8;

    /// A level below 1 (an absent save member reads as 0) counts as level 1.
    static int ClampLevel(int level) { return level < 1 ? 1 : level; }
    /// Guns for a "tower_guns" value g: one for each whole i ≥ 1 with i − 1 < g.
    static int GunCount(float g);

    /// Base values from the settings (the start of every set-up).
    void ApplySettings(const SettingsData& settings);
    /// Damage per shot: `lineValue` (the "single_tower_damage" value at tower level
    /// − 1, when the line exists and is enabled) to two decimals, else the tower
    /// level; the bomber's damage instead while the bomber is on.
    void UpdateDamage(std::optional<float> lineValue, int level);
    /// Interval from an "upgrade_rate_of_fire" value: 100 keeps the base, each point
    /// above shortens it by 0.01 s.
    void UpdateRof(float rateOfFireValue);
    /// Range from a "tower_range" value: 100 keeps the base, each point adds 0.01.
    void UpdateRange(float rangeValue);
    /// Critical chance from an "upgrade_critical_hit" value in percent.
    void UpdateCritical(float criticalValue);

    /// Sniper on: longer range, double interval and damage, `value` added to the critical chance.
    void ActivateSniper(float value, float sniperRangeBonus);
    void DeactivateSniper();
    /// Gunner on: interval ÷ `value` (a value of 0 or less leaves the interval), range × bonus.
    void ActivateGunner(float value, float gunnerRangeBonus);
    void DeactivateGunner();
    /// Bomber on: every shot carries `value` and is a bomb.
    void ActivateBomber(float value);
    /// Bomber off: the damage comes from the upgrade line again (see UpdateDamage).
    void DeactivateBomber(std::optional<float> lineValue, int level);

    /// Seconds between two shots of one gun, never below kMinShootingInterval.
    float ShootingInterval() const;
    /// Seconds between shots before the floor (the tower screen's figure).
    float Rof() const { return _rof * _rofBonus; }
    /// Damage of a normal shot, rounded up.
    float Damage() const;
    /// Chance of a critical shot, as a fraction.
    float CriticalChance() const { return _critical + _criticalBonus; }
    /// Critical chance in percent (the tower screen's figure).
    float CriticalPercent() const { return CriticalChance() * 100.0f; }
    /// Radius of the range area in world units: the range object's scale.
    float RangeScale() const { return _range * _rangeBonus; }
    /// Range as the tower screen shows it.
    float Range() const { return RangeScale() * 5.0f; }
    float BulletSpeed() const { return _bulletSpeed; }
    /// A critical shot is a certain kill: it carries the target's health.
    float ShotDamage(bool critical, float targetHealth) const {
        return critical ? targetHealth : Damage();
    }
    /// Damage per shot before power-up multipliers.
    float BulletDamage() const { return _bulletDamage; }

    bool Sniper() const { return _sniperActive; }
    bool Gunner() const { return _gunnerActive; }
    bool Bomber() const { return _bomber; }

private:
    float _rof = 1.0f;
    float _baseRof = 1.0f;
    float _bulletDamage = 10.0f;
    float _baseRange = 2.0f;
    float _range = 1.0f;
    float _critical = 0.0f;
    float _bulletSpeed = 1.0f;
    float _damageBonus = 1.0f;
    float _rofBonus = 1.0f;
    float _rangeBonus = 1.0f;
    float _criticalBonus = 0.0f;
    float _bomberDamage = 0.0f;
    bool _bomber = false;
    bool _sniperActive = false;
    bool _gunnerActive = false;
};

}  // namespace dusk::game
