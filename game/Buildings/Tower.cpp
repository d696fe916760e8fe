/*
 * Runs a tower from construction through its waves: state changes start and stop the guns, while
 * upgrade, wave and power-up events change the numbers in _stats. Those numbers take effect
 * through copies, so a change of rate or range must be followed by UpdateShootingInterval or
 * UpdateRange. Each gun is a routine that waits and then calls Shoot, which picks a target from
 * _enemies and sends a pooled bullet at it. The current level object in _setting supplies the
 * bullet name and muzzle, so ApplyLevelObject has to run before a shot can leave.
 */
#include "game/Buildings/Tower.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/WorldFollower.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/TowerLevel.h"
#include "game/Buildings/TownAccess.h"
#include "game/Bullets/Bullet.h"
#include "game/Characters/Enemy.h"
#include "game/Data/CurrentData.h"
#include "game/Data/DataManager.h"
#include "game/Data/SaveData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/EffectManager.h"
#include "game/Managers/GameManager.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/PowerUpManager.h"
#include "game/Managers/QuestManager.h"
#include "game/Managers/SoundManager.h"
#include "game/Managers/UpgradeManager.h"
#include "game/Powerups/PowerUp.h"

namespace dusk::game {

namespace {
// A tower without a configured health still stands up to a hit.
constexpr float kFallbackHealth = 100.0f;
constexpr int kClose = Animator::StringToHash("Close");

// Levels count from 1 and the line's values from 0, so level 1 reads index 0. A missing or
// disabled line gives no value rather than 0, which leaves the choice of damage to TowerStats.
std::optional<float> DamageLineValue(int level) {
    UpgradeManager* upgrades = UpgradeManager::Instance.Get();
    UpgradeData* line = upgrades ? upgrades->GetUpgrade("single_tower_damage") : nullptr;
    if (!line || !line->enabled) return std::nullopt;
    return line->GetValue(TowerStats::ClampLevel(level) - 1);
}
}  // namespace

void Tower::Awake() {
    Listen(*this, Events::WaveStart, &Tower::OnWaveStart);
    Listen(*this, Events::WaveEnd, &Tower::OnWaveEnd);
    Listen(*this, Events::UpgradeLevel("tower_hp"), &Tower::UpdateHealth);
    Listen(*this, Events::UpgradeLevel("tower_guns"), &Tower::UpdateGuns);
    Listen(*this, Events::UpgradeLevel("tower_range"), &Tower::UpdateRange);
    Listen(*this, Events::UpgradeLevel("upgrade_rate_of_fire"), &Tower::UpdateRofBonus);
    Listen(*this, Events::UpgradeLevel("upgrade_critical_hit"), &Tower::UpdateCritical);
    Listen(*this, Events::TowerRange, &Tower::ShowRange);
    Listen(*this, Events::PowerUpActivate, &Tower::OnPowerUpActivate);
    Listen(*this, Events::PowerUpDeactivate, &Tower::OnPowerUpDeactivate);
    _enemies.reserve(64);
    _shooting.reserve(TowerStats::kMaxGuns);
    // Made before ApplyLevelObject below, which points the label's follower at the shown level's
    // badge.
    MakeDamageLabel();
    UpdateBuildTime();
    UpdateHealth();
    SetState(BuildingState::Building);
    // Entering Building does not run SetupTower, so the look has to be applied here.
    ApplyLevelObject();
    // Built while a tower power-up runs: its activation was raised before we listened.
    if (const PowerUpManager* powerUps = PowerUpManager::Instance.Get())
        if (const PowerUp* running = powerUps->RunningTowerPowerUp())
            ActivatePowerUp(running->id, running->value);
}

void Tower::OnDestroy() {
    _enemies.clear();
    // The label is a child of the canvas, not of the tower, so it would stay on screen if it were
    // not destroyed here.
    if (GameObject* label = _damageLabel.Get()) GetWorld().Destroy(label);
}

void Tower::MakeDamageLabel() {
    BuildingManager* manager = BuildingManager::Instance.Get();
    GameObject* canvas = manager ? manager->menuCanvas.Get() : nullptr;
    if (!canvas) return;  // a scene without the town's canvas shows no label
    GameObject& object = GetWorld().CreateObject("TowerDamage", canvas);
    object.AddComponent<RectTransform>().Anchor({0.5f, 0.5f}, {90.0f, 44.0f});
    object.AddComponent<WorldFollower>();
    auto& label = object.AddComponent<Label>();
    label.fontSize = 30.0f;
    label.wrap = false;
    label.color = Color::FromRgba8(27, 23, 38);
    _damageLabel = &object;
    // All level objects share the one label, so whichever is current writes its damage to the same
    // text.
    for (const Ref<TowerLevel>& level : levels)
        if (level) level->textLevel = &label;
}

// Level 1 takes the plain time and each further level adds one step: with 10 s and a step of 5 s,
// level 2 takes 10 + 5 * 1 = 15 s.
void Tower::UpdateBuildTime() {
    const SettingsData* settings = TownSettings();
    if (!settings) return;
    buildTime =
        settings->buildTower + static_cast<float>(settings->increaseTimeOnEachTowerUpgrade) *
                                   static_cast<float>(TowerStats::ClampLevel(_level) - 1);
    // The negated test also turns NaN into 0, which a plain "<= 0" would let through.
    if (!(buildTime > 0.0f)) buildTime = 0.0f;
}

// Only an Active tower recomputes its stats and restarts its guns here; one under construction
// changes its look and gets the rest from SetupTower when it becomes Active.
void Tower::ApplyLevel(int level) {
    SetLevel(TowerStats::ClampLevel(level));
    UpdateBuildTime();
    if (_state == BuildingState::Active)
        SetupTower();
    else
        ApplyLevelObject();
}

void Tower::ApplyLevelObject() {
    if (levels.empty()) return;
    // A level below 1 would index the level objects at −1; above the last, the last.
    const size_t index =
        std::min(levels.size(), static_cast<size_t>(TowerStats::ClampLevel(_level))) - 1;
    // Every level object is visited, so the one shown before is switched off as the new one comes
    // on.
    for (size_t i = 0; i < levels.size(); ++i)
        if (TowerLevel* l = levels[i].Get()) l->GetGameObject().SetActive(i == index);
    _setting = levels[index];
    if (GameObject* label = _damageLabel.Get())
        if (auto* follow = label->GetComponent<WorldFollower>(); follow && _setting)
            follow->target = _setting->levelBadge;
}

// The level, build time and look are set before the state returns to Building, which stops the
// guns. They start again at the new level once the tower becomes Active.
void Tower::UpgradeLevel() {
    SetLevel(TowerStats::ClampLevel(_level) + 1);
    UpdateBuildTime();
    ApplyLevelObject();
    SetState(BuildingState::Building);
    if (SaveData* save = CurrentData::Save()) {
        auto& shown = save->shownMergeLevel;
        // Each level is recorded once, however many towers reach it.
        if (std::find(shown.begin(), shown.end(), _level) == shown.end()) shown.push_back(_level);
    }
    if (QuestManager* quests = QuestManager::Instance.Get())
        quests->IncreaseQuestProgress("merge_towers", 1.0f);
    // Saved last, so that the save data already holds the level added above.
    if (DataManager* dm = DataManager::Instance.Get()) dm->SaveLevel();
}

void Tower::SetState(BuildingState newState) {
    // The base call comes first because ShowRange and StartShooting decide by _state.
    Building::SetState(newState);
    // Every change, not only Active: a tower that leaves Active must lose its range at once.
    ShowRange();
    if (newState == BuildingState::Active)
        SetupTower();
    else
        StartShooting();  // stops the guns now rather than at their next wait
}

// The order matters: the level object comes first because UpdateDamage writes to it, the settings
// go in before the upgrade lines are applied, health is set before ShowRange asks Died(), and the
// guns start last because their first wait uses the new interval.
void Tower::SetupTower() {
    ApplyLevelObject();
    if (const SettingsData* settings = TownSettings()) _stats.ApplySettings(*settings);
    UpdateHealth();
    UpdateDamage();
    UpdateRofBonus();
    UpdateRange();
    UpdateCritical();
    ShowRange();
    StartShooting();
}

void Tower::UpdateHealth() {
    const float hp = UpgradeValue("tower_hp", 0.0f);
    SetHealth(hp > 0.0f ? hp : kFallbackHealth);
    _hpInit = true;
    UpdateHealthBar();
}

void Tower::UpdateDamage() {
    _stats.UpdateDamage(DamageLineValue(_level), _level);
    if (TowerLevel* level = _setting.Get()) level->ShowDamage(_stats.Damage());
}

// Running guns are not restarted: a gun in the middle of a wait finishes the old interval and uses
// the new one from its next wait.
void Tower::UpdateRofBonus() {
    _stats.UpdateRof(UpgradeValue("upgrade_rate_of_fire", 100.0f));
    UpdateShootingInterval();
}

void Tower::UpdateShootingInterval() {
    _shootingInterval = _stats.ShootingInterval();
}

void Tower::UpdateRange() {
    _stats.UpdateRange(UpgradeValue("tower_range", 100.0f));
    const float scale = _stats.RangeScale();
    if (GameObject* area = shootingArea.Get()) area->transform.SetLocalScale({scale, scale, 1.0f});
}

void Tower::UpdateCritical() {
    _stats.UpdateCritical(UpgradeValue("upgrade_critical_hit", 0.0f));
}

// A dead tower loses its range even while its state is still Active. Without save data the circle
// is shown.
void Tower::ShowRange() {
    const bool active = _state == BuildingState::Active && !Died();
    if (GameObject* area = shootingArea.Get()) area->SetActive(active);
    const SaveData* save = CurrentData::Save();
    if (GameObject* circle = shootingBasic.Get())
        circle->SetActive(active && (!save || save->showRange));
}

void Tower::StartShooting() {
    // The old guns are stopped first, so repeated calls never add up to more guns than the line
    // gives.
    for (const RoutineHandle& gun : _shooting) StopRoutine(gun);
    _shooting.clear();
    // A tower whose object is inactive gets no guns now; a later call, such as the one at wave
    // start, has to start them.
    if (_state != BuildingState::Active || !GetGameObject().ActiveInHierarchy()) return;
    const int guns = TowerStats::GunCount(UpgradeValue("tower_guns", 1.0f));
    for (int i = 0; i < guns; ++i) _shooting.push_back(StartRoutine(Gun()));
}

// Counts live routines rather than handles, since a gun that left its loop keeps its handle in
// _shooting until the next StartShooting.
int Tower::GunsRunning() const {
    int running = 0;
    for (const RoutineHandle& gun : _shooting) running += gun.IsRunning() ? 1 : 0;
    return running;
}

// The random wait comes on top of a full interval, so at an interval of 1 s the first shot falls
// between 1 s and 2 s after the start.
Routine Tower::Gun() {
    // Guns share the interval but start out of step.
    co_await WaitForSeconds{Random::Range(0.0f, _shootingInterval)};
    while (_state == BuildingState::Active) {
        co_await WaitForSeconds{_shootingInterval};
        // The state may have changed during the wait, so it is checked again before firing.
        if (_state != BuildingState::Active) break;
        Shoot();
    }
}

// Looks only at enemies in range, so a focus changes the preference and not the reach. A sniper
// ignores the focus and takes the most health; otherwise the nearest to the focus point, or to the
// tower without one, wins. With the focus at (3, 0), an enemy at (4, 0) has a squared distance of
// 1 and beats one at (0, 0) with 9, even if the tower stands at (0, 0).
Enemy* Tower::FindTarget() const {
    Enemy* best = nullptr;
    float bestValue = 0.0f;
    const bool focus = HasShootingFocus();
    const Vector3 from = focus ? _shootingFocusPoint : GetTransform().Position();
    const bool sniper = _stats.Sniper();
    for (const Ref<Enemy>& ref : _enemies) {
        Enemy* enemy = ref.Get();
        if (!enemy || !enemy->IsAliveAfterDamage()) continue;
        if (sniper) {
            // The strongest; the earliest entered wins a tie.
            const float health = enemy->Health();
            if (!best || health > bestValue) best = enemy, bestValue = health;
            continue;
        }
        const Vector3 v = enemy->GetTransform().Position() - from;
        const float d = v.x * v.x + v.y * v.y + v.z * v.z;  // 3-D, as the rule is written
        // Squared distances order the same as real ones, so no root is needed. The strict
        // comparison leaves a tie with the enemy that entered first.
        if (!best || d < bestValue) best = enemy, bestValue = d;
    }
    return best;
}

bool Tower::Shoot() {
    // A focus tap calls this directly, so the state is checked here and not only by the guns.
    if (_state != BuildingState::Active || Died()) return false;
    Enemy* target = FindTarget();
    if (!target || !target->IsAlive() || !target->IsAliveAfterDamage()) return false;
    TowerLevel* level = _setting.Get();
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    // The level and pool are checked before a bullet is requested, and no damage is booked until a
    // bullet is in hand.
    if (!level || !pool) return false;
    GameObject* shot = pool->GetPooledObject(_stats.Bomber() ? bomberBullet : level->bullet);
    Bullet* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
    if (!bullet) return false;

    // The roll must be strictly below the chance, so a chance of 0 gives no critical hit even when
    // the roll is 0.
    const bool critical = Random::Range(0.0f, 1.0f) < _stats.CriticalChance();
    const float damage = _stats.ShotDamage(critical, target->Health());
    // Aimed before the muzzle point is read, so the bullet and the flash both start from where the
    // muzzle is after the turn.
    level->Aim(target->GetTransform().Position());
    const Vector3 muzzle = level->ShootingPoint();
    bullet->Init(target, damage, _stats.BulletSpeed(), {muzzle.x, muzzle.y}, critical);
    // Booked when the shot leaves, not when it lands, so that the damage is known to the target
    // while the bullet is still flying.
    target->AddDamageOnWay(damage);
    level->Fire();
    // A static id: a shot allocates nothing, not even the id's text.
    static const std::string kShotSound = "tower-basic-attack";
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayRoundRobinClip(kShotSound);
    if (EffectManager* effects = EffectManager::Instance.Get())
        effects->MuzzleFlash(muzzle, level->AimDegrees());
    return true;
}

// Duplicates are not filtered, and RemoveEnemy takes out one entry per call, so every enter needs
// its own leave.
void Tower::AddEnemy(Enemy* enemy) {
    if (enemy) _enemies.emplace_back(enemy);
}

void Tower::RemoveEnemy(Enemy* enemy) {
    if (!enemy) return;
    for (auto it = _enemies.begin(); it != _enemies.end(); ++it) {
        if (it->Get() == enemy) {
            // Erasing in place keeps the order of entry, on which FindTarget's ties depend.
            _enemies.erase(it);
            return;
        }
    }
}

bool Tower::HasShootingFocus() const {
    // The zero vector means none, so a tap exactly on the origin counts as none too.
    const Vector3 p = _shootingFocusPoint;
    // The limit applies to the squared length: 1e-10 means that points less than 0.00001 from the
    // origin count as no focus.
    return p.x * p.x + p.y * p.y + p.z * p.z >= 1e-10f;
}

void Tower::SetShootingFocusPoint(Vector3 point) {
    // The old timer must go first or it would end the new focus early: with taps at 0 s and 3 s it
    // would clear at 5.55 s instead of 8.55 s.
    if (_turnOff.IsRunning()) {
        StopRoutine(_turnOff);
        if (GameObject* marker = shootingFocusTargetObject.Get()) marker->SetActive(false);
    }
    _shootingFocusPoint = point;
    if (GameObject* marker = shootingFocusTargetObject.Get()) {
        // Only x and y follow the tap; the marker keeps its own z and with it its depth.
        marker->transform.SetPosition({point.x, point.y, marker->transform.Position().z});
        marker->SetActive(true);
    }
    // Fired after the point is stored, so this shot already follows the focus. It comes on top of
    // the guns, whose waits go on unchanged.
    Shoot();
    // Without an active object no timer starts, and the focus stays until ClearShootingFocus is
    // called.
    if (GetGameObject().ActiveInHierarchy()) _turnOff = StartRoutine(FocusTurnOff());
}

Routine Tower::FocusTurnOff() {
    co_await WaitForSeconds{kFocusTime};
    // The focus point still steers the targeting while the marker closes; it is cleared only after
    // the second wait.
    if (Animator* a = shootingTargetAnimator.Get()) a->SetTrigger(kClose);
    co_await WaitForSeconds{kFocusCloseTime};
    // Must stay the last step, because ClearShootingFocus may stop this very routine.
    ClearShootingFocus();
}

void Tower::ClearShootingFocus() {
    if (GameObject* marker = shootingFocusTargetObject.Get()) marker->SetActive(false);
    _shootingFocusPoint = {};
    if (_turnOff.IsRunning()) StopRoutine(_turnOff);
}

void Tower::OnWaveStart() {
    // The guns' step is drawn from the wave's own stream, not left from when the tower
    // was built, upgraded or loaded: a game restarted between runs shoots the same.
    StartShooting();
}

// The focus ends with the wave, so a late tap does not steer the first shots of the next one.
void Tower::OnWaveEnd() {
    UpdateHealth();
    ClearShootingFocus();
}

void Tower::ActivatePowerUp(std::string_view id, float value) {
    const SettingsData* settings = TownSettings();
    if (id == "sniper") {
        _stats.ActivateSniper(value, settings ? settings->sniperRangeBonus : 2.0f);
    } else if (id == "gunner") {
        _stats.ActivateGunner(value, settings ? settings->gunnerRangeBonus : 0.8f);
    } else if (id == "bomber") {
        _stats.ActivateBomber(value);
        // The bomber changes neither range nor interval here, so both updates are skipped. Shoot
        // asks _stats for the bomber at each shot and picks the bullet by it.
        return;
    } else {
        return;
    }
    UpdateRange();
    UpdateShootingInterval();
}

void Tower::OnPowerUpActivate(PowerUp* powerUp) {
    if (powerUp) ActivatePowerUp(powerUp->id, powerUp->value);
}

void Tower::OnPowerUpDeactivate(PowerUp* powerUp) {
    if (powerUp) DeactivatePowerUp(powerUp->id);
}

void Tower::DeactivatePowerUp(std::string_view id) {
    if (id == "sniper") {
        _stats.DeactivateSniper();
    } else if (id == "gunner") {
        _stats.DeactivateGunner();
    } else if (id == "bomber") {
        // The line value and level are passed along so that the stats can return to the tower's
        // own damage; UpdateDamage then refreshes the number shown on the label.
        _stats.DeactivateBomber(DamageLineValue(_level), _level);
        UpdateDamage();
        return;
    } else {
        return;
    }
    UpdateRange();
    UpdateShootingInterval();
}

// A click on UI above the tower does not reach it, and during a wave no popup opens. The popup
// itself is a hook, so a click does nothing where none is set.
void Tower::BuildingClicked() {
    if (UiRaycaster::IsPointerOverUI() || _state == BuildingState::Building || IsWaveActive())
        return;
    GameManager* game = GameManager::Instance.Get();
    if (game && game->hooks.showTowerPopup) game->hooks.showTowerPopup(*this);
}

void Tower::RemoveBuilding(bool /*removeSpecials*/) {
    if (BuildingManager* manager = BuildingManager::Instance.Get()) manager->RemoveTower(*this);
}

void Tower::Describe(nlohmann::json& out) const {
    Building::Describe(out);
    out["damage"] = _stats.Damage();
    out["interval"] = _shootingInterval;
    out["range"] = _stats.RangeScale();
    out["guns"] = GunsRunning();
    // Counts list entries, including enemies that FindTarget would pass over.
    out["enemiesInRange"] = _enemies.size();
}

}  // namespace dusk::game
