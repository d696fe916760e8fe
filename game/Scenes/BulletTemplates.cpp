/*
 * Builds the templates for shots and for the short effects around them. Shots pair a movement
 * component with a picture, while effects go through one helper that sets up a PooledEffect and
 * returns it for further tuning. The registration at the end ties each builder to the name it is
 * requested by.
 */
#include "game/Scenes/BulletTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/Bullets/Bullet.h"
#include "game/Bullets/BulletProjectile.h"
#include "game/Bullets/PooledEffect.h"
#include "game/Bullets/Projectile.h"
#include "game/Managers/EffectManager.h"
#include "game/Scenes/TemplateParts.h"

namespace dusk::game {

namespace {

using TemplateParts::Child;
using TemplateParts::PictureOn;

// Shots and effects draw above the towers.
constexpr int kShotOrder = 40;
constexpr int kEffectOrder = 45;

// The size only picks the picture, so 2 gives "fx/bullet_2". The pivot at 0.95 puts the object's
// position near the picture's right end.
void BuildBullet(GameObject& root, int size) {
    root.AddComponent<Bullet>();
    PictureOn(root, "fx/bullet_" + std::to_string(size), {0.95f, 0.5f}, kShotOrder);
}

// Root itself has no picture: shadow and body are separate children, so each can move or turn
// without the other. The shadow draws one step lower, at 39.
void BuildBomb(GameObject& root) {
    auto& bomb = root.AddComponent<Projectile>();
    GameObject& shadow = Child(root, "Shadow");
    PictureOn(shadow, "fx/bomb_shadow", {0.5f, 0.5f}, kShotOrder - 1);
    bomb.shadow = &shadow;
    GameObject& body = Child(root, "Body");
    PictureOn(body, "fx/bomb", {0.556f, 0.389f}, kShotOrder);
    bomb.rotateObj = &body;
}

// Adds the component and its picture to the same object and links them; scale, alpha and frames
// keep the component's defaults unless the caller changes them.
PooledEffect& Effect(GameObject& object, const std::string& sprite, Vector2 pivot, float duration) {
    auto& effect = object.AddComponent<PooledEffect>();
    effect.renderer = &PictureOn(object, sprite, pivot, kEffectOrder);
    effect.duration = duration;
    return effect;
}

void BuildMuzzleFlash(GameObject& root) {
    // The pivot near the left edge makes the flash extend from the object's position instead of
    // centring on it.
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
    // The ring leaves hiding to the core on the root, its parent. Both durations must therefore
    // stay equal, at 0.45 s, or the core would cut a longer ring short.
    ring.hideWhenDone = false;
}

}  // namespace

void RegisterBulletTemplates(TemplateRegistry& templates) {
    templates.Register("Bullet1", [](GameObject& root) { BuildBullet(root, 1); });
    templates.Register("Bullet2", [](GameObject& root) { BuildBullet(root, 2); });
    templates.Register("Bullet3", [](GameObject& root) { BuildBullet(root, 3); });
    templates.Register("Bomb", BuildBomb);
    // Uses the bomb's picture directly on root, with no shadow and no separate body.
    templates.Register("BulletProjectile", [](GameObject& root) {
        root.AddComponent<BulletProjectile>();
        PictureOn(root, "fx/bomb", {0.556f, 0.389f}, kShotOrder);
    });
    // The effect names come from EffectManager's own constants, so registration and requests
    // cannot drift apart.
    templates.Register(EffectManager::kMuzzleFlash, BuildMuzzleFlash);
    templates.Register(EffectManager::kHitSpark, BuildHitSpark);
    templates.Register(EffectManager::kExplosion, BuildExplosion);
}

}  // namespace dusk::game
