#pragma once
// The town's shooting building. While Active it keeps the zombies inside its
// range (by trigger enter and leave), picks a target, and fires pooled shots
// from one or more guns on a shared interval. Its numbers come from the
// settings, the upgrade lines, its level and the tower power-ups (TowerStats);
// during a wave a tap makes it prefer the zombie nearest the tapped point.
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "game/Buildings/Building.h"
#include "game/Buildings/TowerStats.h"

namespace dusk {
class Animator;
class Collider2D;
}  // namespace dusk

namespace dusk::game {

class PowerUp;
class TowerLevel;

class Tower : public Building {
public:
    /// Seconds a focus tap lasts before its marker closes, and the close animation.
    static constexpr float kFocusTime = 5.0f;
    static constexpr float kFocusCloseTime = 0.55f;

    /// The range object: scaled to the range, active only while the tower is Active.
    Ref<GameObject> shootingArea;
    /// The visible range circle (under the range object).
    Ref<GameObject> shootingBasic;
    /// The range trigger.
    Ref<Collider2D> shootingCollider;
    /// One look per tower level, in level order; the current level's is shown.
    std::vector<Ref<TowerLevel>> levels;
    /// Marker at the player's focus point, and its animator (trigger "Close").
    Ref<GameObject> shootingFocusTargetObject;
    Ref<Animator> shootingTargetAnimator;
    /// Pool names of the bomb (bomber power-up).
    std::string bomberBullet = "Bomb";

    Tower() : Building(BuildingType::Tower) {}

    void RemoveBuilding(bool removeSpecials) override;
    void SetState(BuildingState newState) override;
    void BuildingClicked() override;

    /// Sets the level (below 1 counts as 1), its build time and look; an Active tower sets up
    /// again.
    void ApplyLevel(int level);
    /// Merge: one level up, rebuilt at the new level.
    void UpgradeLevel();
    /// Applies the current level and recomputes every stat; (re)starts the guns.
    void SetupTower();

    void UpdateHealth();
    void UpdateDamage();
    void UpdateRofBonus();
    void UpdateShootingInterval();
    void UpdateRange();
    void UpdateCritical();
    /// The "tower_guns" line changed: the guns start again.
    void UpdateGuns() { StartShooting(); }
    /// Range object active exactly while Active; circle visible while Active and the save shows
    /// ranges.
    void ShowRange();
    /// Stops every gun and starts one per gun of the "tower_guns" line, out of step.
    void StartShooting();
    /// Fires one shot now at FindTarget(); false when none left (not Active, no target, no free
    /// shot).
    bool Shoot();
    /// The enemy to shoot at, or none.
    Enemy* FindTarget() const;

    /// Range list upkeep (from TowerShootingArea); none is ignored.
    void AddEnemy(Enemy* enemy);
    void RemoveEnemy(Enemy* enemy);
    const std::vector<Ref<Enemy>>& Enemies() const { return _enemies; }

    /// The player's focus at a map point: marker shown, one shot at once, off after 5.55 s.
    void SetShootingFocusPoint(Vector3 point);
    void SetShootingFocus(Vector2 point) { SetShootingFocusPoint({point.x, point.y, 0.0f}); }
    void ClearShootingFocus();
    /// The focus point, or false when none is set.
    bool HasShootingFocus() const;
    Vector3 ShootingFocus() const { return _shootingFocusPoint; }

    /// Tower power-ups by id ("sniper", "gunner", "bomber") with their value; others are ignored.
    void ActivatePowerUp(std::string_view id, float value);
    void DeactivatePowerUp(std::string_view id);

    const TowerStats& Stats() const { return _stats; }
    float ShootingInterval() const { return _shootingInterval; }
    int GunsRunning() const;
    /// The level object in use, or none.
    TowerLevel* CurrentLevel() const { return _setting.Get(); }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Routine Gun();
    Routine FocusTurnOff();
    void OnWaveStart();
    void OnWaveEnd();
    void OnPowerUpActivate(PowerUp* powerUp);
    void OnPowerUpDeactivate(PowerUp* powerUp);
    void ApplyLevelObject();
    void UpdateBuildTime();
    void MakeDamageLabel();

    TowerStats _stats;
    float _shootingInterval = 1.0f;
    bool _hpInit = false;
    Ref<TowerLevel> _setting;
    std::vector<Ref<Enemy>> _enemies;
    std::vector<RoutineHandle> _shooting;
    Vector3 _shootingFocusPoint;
    RoutineHandle _turnOff;
    // The damage label lives on the town's canvas, following the current level's badge.
    Ref<GameObject> _damageLabel;
};

}  // namespace dusk::game
