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
#include "game/Bullets/Bullet.h"
#include "game/Bullets/BulletProjectile.h"
#include "game/Bullets/PooledEffect.h"
#include "game/Bullets/Projectile.h"
#include "game/Managers/EffectManager.h"
#include "game/Managers/ObjectPoolManager.h"

namespace dusk::game {

namespace {

constexpr float kPixelsPerUnit = 128.0f;
constexpr int kTowerLevels = 9;
// From docs/art.md: the base's feet, the turret's pivot and where it sits on the
// base, rising with the level, and the muzzle ahead of the pivot.
constexpr Vector2 kTowerBasePivot{0.5f, 0.12f};
constexpr Vector2 kTurretPivot{0.367f, 0.467f};
constexpr float kMountLevel1 = 0.473f;
constexpr float kMountStep = 0.0508f;
constexpr float kMuzzleLevel1 = 0.379f;
constexpr float kMuzzleStep = 0.0274f;
// Tower parts draw above the map's props; shots and effects above the towers.
constexpr int kShotOrder = 40;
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

SpriteRenderer& Picture(GameObject& object, const std::string& sprite, Vector2 pivot, int order) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.pixelsPerUnit = kPixelsPerUnit;
    renderer.pivot = pivot;
    renderer.sortingOrder = order;
    return renderer;
}

GameObject& Child(GameObject& parent, const char* name, Vector3 local = {}) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    object.transform.SetLocalPosition(local);
    return object;
}

void BuildLevel(Tower& tower, GameObject& active, int level) {
    const std::string n = std::to_string(level);
    GameObject& look = Child(active, ("Level" + n).c_str());
    auto& setting = look.AddComponent<TowerLevel>();
    Picture(Child(look, "Base"), "towers/tower_base_" + n, kTowerBasePivot, 0);
    const float mount = kMountLevel1 + kMountStep * static_cast<float>(level - 1);
    // The turret turns on its own holder, so its recoil clip owns the picture's transform.
    GameObject& holder = Child(look, "Turret", {0.0f, mount, 0.0f});
    GameObject& gun = Child(holder, "Gun");
    Picture(gun, "towers/tower_turret_" + n, kTurretPivot, 1);
    setting.animator = &gun.AddComponent<Animator>(TurretController());
    const float muzzle = kMuzzleLevel1 + kMuzzleStep * static_cast<float>(level - 1);
    setting.shootingPosition = &Child(holder, "ShootingPosition", {muzzle, 0.0f, 0.0f});
    setting.turret = &holder;
    GameObject& badge = Child(look, "Badge", {0.36f, 0.12f, 0.0f});
    Picture(badge, "towers/level_badge", {0.5f, 0.5f}, 2);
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
    Picture(circle, "fx/range_circle", {0.5f, 0.5f}, -30);
    tower.shootingBasic = &circle;
    tower.shootingArea = &area;
    area.SetActive(false);

    GameObject& marker = Child(root, "FocusTarget");
    Picture(marker, "fx/target_marker", {0.5f, 0.5f}, kEffectOrder);
    tower.shootingTargetAnimator = &marker.AddComponent<Animator>(MarkerController());
    tower.shootingFocusTargetObject = &marker;
    marker.SetActive(false);
}

void BuildBullet(GameObject& root, int size) {
    root.AddComponent<Bullet>();
    Picture(root, "fx/bullet_" + std::to_string(size), {0.95f, 0.5f}, kShotOrder);
}

void BuildBomb(GameObject& root) {
    auto& bomb = root.AddComponent<Projectile>();
    GameObject& shadow = Child(root, "Shadow");
    Picture(shadow, "fx/bomb_shadow", {0.5f, 0.5f}, kShotOrder - 1);
    bomb.shadow = &shadow;
    GameObject& body = Child(root, "Body");
    Picture(body, "fx/bomb", {0.556f, 0.389f}, kShotOrder);
    bomb.rotateObj = &body;
}

PooledEffect& Effect(GameObject& object, const std::string& sprite, Vector2 pivot, float duration) {
    auto& effect = object.AddComponent<PooledEffect>();
    effect.renderer = &Picture(object, sprite, pivot, kEffectOrder);
    effect.duration = duration;
    return effect;
}

void BuildMuzzleFlash(GameObject& root) {
    auto& flash = Effect(root, "fx/muzzle_flash_1", {0.048f, 0.5f}, 0.09f);
    flash.frames = {"fx/muzzle_flash_1", "fx/muzzle_flash_2", "fx/muzzle_flash_3"};
}

void BuildHitSpark(GameObject& root) {
    auto& spark = Effect(root, "fx/hit_spark", {0.5f, 0.5f}, 0.15f);
    spark.scaleFrom = 0.6f;
    spark.scaleTo = 1.3f;
    spark.alphaTo = 0.0f;
}

void BuildExplosion(GameObject& root) {
    // The core is the effect's own timing; the ring grows past it and both fade.
    auto& core = Effect(root, "fx/explosion_core", {0.5f, 0.5f}, 0.45f);
    core.scaleFrom = 0.35f;
    core.scaleTo = 1.0f;
    core.alphaTo = 0.0f;
    GameObject& ringObject = Child(root, "Ring");
    auto& ring = Effect(ringObject, "fx/explosion_ring", {0.5f, 0.5f}, 0.45f);
    ring.scaleFrom = 0.4f;
    ring.scaleTo = 1.25f;
    ring.alphaTo = 0.0f;
    ring.hideWhenDone = false;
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

void RegisterShotTemplates(TemplateRegistry& templates) {
    templates.Register("Bullet1", [](GameObject& root) { BuildBullet(root, 1); });
    templates.Register("Bullet2", [](GameObject& root) { BuildBullet(root, 2); });
    templates.Register("Bullet3", [](GameObject& root) { BuildBullet(root, 3); });
    templates.Register("Bomb", BuildBomb);
    templates.Register("BulletProjectile", [](GameObject& root) {
        root.AddComponent<BulletProjectile>();
        Picture(root, "fx/bomb", {0.556f, 0.389f}, kShotOrder);
    });
    templates.Register(EffectManager::kMuzzleFlash, BuildMuzzleFlash);
    templates.Register(EffectManager::kHitSpark, BuildHitSpark);
    templates.Register(EffectManager::kExplosion, BuildExplosion);
}

void AddShotPools(ObjectPoolManager& pool, GameObject& container) {
    TemplateRegistry& templates = container.GetWorld().Templates();
    if (!templates.Find("Bullet1")) RegisterShotTemplates(templates);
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
