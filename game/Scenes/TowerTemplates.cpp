#include "game/Scenes/TowerTemplates.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/TowerLevel.h"
#include "game/Buildings/TowerShootingArea.h"
#include "game/Managers/EffectManager.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Scenes/BulletTemplates.h"
#include "game/Scenes/TemplateParts.h"

namespace dusk::game {

namespace {

using TemplateParts::Child;
using TemplateParts::PictureOn;

constexpr int kTowerLevels = 9;
// From docs/art.md: the base's feet, the turret's pivot and where it sits on the
// base, rising with the level, and the muzzle ahead of the pivot.
constexpr Vector2 kTowerBasePivot{0.5f, 0.12f};
constexpr Vector2 kTurretPivot{0.367f, 0.467f};
constexpr float kMountLevel1 = 0.473f;
constexpr float kMountStep = 0.0508f;
constexpr float kMuzzleLevel1 = 0.379f;
constexpr float kMuzzleStep = 0.0274f;
// The focus marker draws above the towers, with the effects.
constexpr int kEffectOrder = 45;

// The turret kicks back along its barrel when it fires.
constexpr const char* kTurretController = R"({
  "name": "tower_turret",
  "parameters": [{"name": "Shooting", "type": "Trigger"}],
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Shoot", "clip": "shoot"}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Any", "to": "Shoot", "when": ["Shooting"], "canTransitionToSelf": true},
    {"from": "Shoot", "to": "Idle", "exitTime": 1.0}
  ],
  "clips": {
    "idle": {"length": 1.0, "loop": true, "tracks": {"offset": [[0, 0, 0]], "scale": [[0, 1, 1]]}},
    "shoot": {"length": 0.18,
              "tracks": {"offset": [[0, 0, 0], [0.04, -0.05, 0], [0.18, 0, 0]],
                         "scale": [[0, 1, 1], [0.04, 0.92, 1.08], [0.18, 1, 1]]}}
  }
})";

// The focus marker pops in, pulses, and shrinks away on "Close".
constexpr const char* kMarkerController = R"({
  "name": "tower_target",
  "parameters": [{"name": "Close", "type": "Trigger"}],
  "states": [{"name": "Open", "clip": "open"}, {"name": "Close", "clip": "close"}],
  "defaultState": "Open",
  "transitions": [{"from": "Open", "to": "Close", "when": ["Close"]}],
  "clips": {
    "open": {"length": 0.8, "loop": true, "tracks": {"scale": [[0, 1], [0.4, 1.12], [0.8, 1]]}},
    "close": {"length": 0.5, "tracks": {"scale": [[0, 1], [0.5, 0.2]], "alpha": [[0, 1], [0.5, 0]]}}
  }
})";

// One parse per controller for the whole program; every tower shares it.
std::shared_ptr<const AnimatorController> TurretController() {
    static const auto controller = AnimatorController::Parse(kTurretController, "tower_turret");
    return controller;
}

std::shared_ptr<const AnimatorController> MarkerController() {
    static const auto controller = AnimatorController::Parse(kMarkerController, "tower_target");
    return controller;
}

void BuildLevel(Tower& tower, GameObject& active, int level) {
    const std::string n = std::to_string(level);
    GameObject& look = Child(active, ("Level" + n).c_str());
    auto& setting = look.AddComponent<TowerLevel>();
    PictureOn(Child(look, "Base"), "towers/tower_base_" + n, kTowerBasePivot, 0);
    const float mount = kMountLevel1 + kMountStep * static_cast<float>(level - 1);
    // The turret turns on its own holder, so its recoil clip owns the picture's transform.
    GameObject& holder = Child(look, "Turret", {0.0f, mount, 0.0f});
    GameObject& gun = Child(holder, "Gun");
    PictureOn(gun, "towers/tower_turret_" + n, kTurretPivot, 1);
    setting.animator = &gun.AddComponent<Animator>(TurretController());
    const float muzzle = kMuzzleLevel1 + kMuzzleStep * static_cast<float>(level - 1);
    setting.shootingPosition = &Child(holder, "ShootingPosition", {muzzle, 0.0f, 0.0f});
    setting.turret = &holder;
    GameObject& badge = Child(look, "Badge", {0.36f, 0.12f, 0.0f});
    PictureOn(badge, "towers/level_badge", {0.5f, 0.5f}, 2);
    setting.levelBadge = &badge;
    setting.bullet = BulletForLevel(level);
    look.SetActive(level == 1);
    tower.levels.push_back(&setting);
}

void BuildRange(GameObject& root, Tower& tower) {
    GameObject& area = Child(root, "ShootingArea");
    // Wide trigger areas sit on the layer queries leave out, so a tap still finds the
    // building or spot under them (and the tap that aims the towers asks for it).
    area.layer = PhysicsWorld::kIgnoreQueriesLayer;
    area.AddComponent<TowerShootingArea>().tower = &tower;
    tower.shootingCollider = &area.AddComponent<CircleCollider2D>(
        1.0f, Collider2D::Definition{.isTrigger = true, .isStatic = true});
    GameObject& circle = Child(area, "Range");
    PictureOn(circle, "fx/range_circle", {0.5f, 0.5f}, -30);
    tower.shootingBasic = &circle;
    tower.shootingArea = &area;
    area.SetActive(false);

    GameObject& marker = Child(root, "FocusTarget");
    PictureOn(marker, "fx/target_marker", {0.5f, 0.5f}, kEffectOrder);
    tower.shootingTargetAnimator = &marker.AddComponent<Animator>(MarkerController());
    tower.shootingFocusTargetObject = &marker;
    marker.SetActive(false);
}

}  // namespace

const char* BulletForLevel(int level) {
    // Three sizes of shot: levels 1-3, 4-6, 7-9.
    if (level >= 7) return "Bullet3";
    if (level >= 4) return "Bullet2";
    return "Bullet1";
}

void BuildTowerParts(GameObject& root, Tower& tower, GameObject& active) {
    for (int level = 1; level <= kTowerLevels; ++level) BuildLevel(tower, active, level);
    BuildRange(root, tower);
}

void AddShotPools(ObjectPoolManager& pool, GameObject& container) {
    TemplateRegistry& templates = container.GetWorld().Templates();
    if (!templates.Find("Bullet1")) RegisterBulletTemplates(templates);
    // Enough for 60 towers of mixed levels firing at once; the pool grows past it.
    const std::pair<const char*, int> counts[] = {
        {"Bullet1", 96},     {"Bullet2", 48},  {"Bullet3", 48},  {"Bomb", 48},
        {"MuzzleFlash", 48}, {"HitSpark", 48}, {"Explosion", 24}};
    for (auto [name, count] : counts)
        pool.itemsToPool.push_back({templates.Find(name), &container, count});
}

void AddTowerEffects(World& world, ObjectPoolManager& pool) {
    GameObject& shots = world.CreateObject("Shots");
    AddShotPools(pool, shots);
    GameObject& manager = world.CreateObject("EffectManager");
    manager.AddComponent<EffectManager>().shotContainer = &shots;
}

}  // namespace dusk::game
