/*
 * Derives a tower's shooting figures from base values, upgrade lines and power-up bonuses.
 * ApplySettings must come before UpdateRof and UpdateRange, which add to the bases it stores; the
 * getters then apply the bonuses on each read. Sniper and gunner share the interval and range
 * multipliers. The bomber replaces the damage itself, and its flag makes UpdateDamage keep the
 * bomb's value.
 */
#include "game/Buildings/TowerStats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/Data/SettingsData.h"

namespace dusk::game {

int TowerStats::GunCount(float g) {
    // The negated test also sends NaN to 0 guns.
    if (!(g > 0.0f)) return 0;
    // A started part counts as a whole gun: 2.0 gives 2, 2.1 gives 3.
    const float whole = std::ceil(g);
    if (whole > static_cast<float>(kMaxGuns)) {
        Log::Warning("Tower", "tower_guns value {} is past {} guns; using {}", g, kMaxGuns,
                     kMaxGuns);
        return kMaxGuns;
    }
    return static_cast<int>(whole);
}

// Interval and range get only their bases here: _rof and _range stay as they were until UpdateRof
// and UpdateRange run.
void TowerStats::ApplySettings(const SettingsData& settings) {
    _baseRof = settings.towerRof;
    _bulletDamage = settings.towerDamage;
    _baseRange = settings.towerRange;
    _critical = settings.towerCritical;
    _bulletSpeed = settings.towerBulletSpeed;
}

// A line value of 0.125 becomes 12.5 hundredths, rounds to the even 12 and is stored as 0.12.
void TowerStats::UpdateDamage(std::optional<float> lineValue, int level) {
    if (_bomber) {
        // A tower finished during a bomber activation must not lose the bomb damage.
        _bulletDamage = _bomberDamage;
        return;
    }
    // Two decimals, halves to even like every count the game derives from floats.
    _bulletDamage = lineValue ? std::nearbyint(*lineValue * 100.0f) / 100.0f
                              : static_cast<float>(ClampLevel(level));
}

void TowerStats::UpdateRof(float rateOfFireValue) {
    // With a base of 1.0, a value of 130 gives 1.0 + 30 / −100 = 0.7 seconds.
    _rof = _baseRof + (rateOfFireValue - 100.0f) / -100.0f;
}

void TowerStats::UpdateRange(float rangeValue) {
    _range = _baseRange + (rangeValue - 100.0f) / 100.0f;
}

void TowerStats::UpdateCritical(float criticalValue) {
    _critical = criticalValue / 100.0f;
}

void TowerStats::ActivateSniper(float value, float sniperRangeBonus) {
    _rangeBonus = sniperRangeBonus;
    _rofBonus = 2.0f;
    _criticalBonus = value;
    _damageBonus = 2.0f;
    _sniperActive = true;
}

void TowerStats::DeactivateSniper() {
    _criticalBonus = 0.0f;
    _sniperActive = false;
    _rofBonus = _rangeBonus = _damageBonus = 1.0f;
}

void TowerStats::ActivateGunner(float value, float gunnerRangeBonus) {
    _rangeBonus = gunnerRangeBonus;
    if (value > 0.0f)
        _rofBonus = 1.0f / value;
    else
        Log::Warning("Tower", "gunner value {} ignored: it must be above 0", value);
    _gunnerActive = true;
}

void TowerStats::DeactivateGunner() {
    _rofBonus = _rangeBonus = 1.0f;
    _gunnerActive = false;
}

void TowerStats::ActivateBomber(float value) {
    _bomberDamage = value;
    _bulletDamage = value;
    _bomber = true;
}

void TowerStats::DeactivateBomber(std::optional<float> lineValue, int level) {
    // The flag must fall first, or UpdateDamage would put the bomb damage back.
    _bomber = false;
    UpdateDamage(lineValue, level);
}

float TowerStats::ShootingInterval() const {
    const float interval = _rof * _rofBonus;
    // NaN from a broken document also ends at the floor.
    return interval >= kMinShootingInterval ? interval : kMinShootingInterval;
}

float TowerStats::Damage() const {
    // Rounding comes after the multiplier: 1.25 doubled is 2.5 and gives 3, where rounding first
    // would give 4.
    return std::ceil(_bulletDamage * _damageBonus);
}

}  // namespace dusk::game
