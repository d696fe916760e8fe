/*
 * Builds the zombies, the jet man's rocket and the critical label as object trees that the
 * registry can make by name. A zombie builder runs in three steps: Common lays down the root, the
 * mirrored object and the animated body; the builder adds the pictures; Finish attaches the tint,
 * hit flash, ice, health bar and effects. Body carries the pointers between these steps, and its
 * sprite list must be complete before Finish copies it. Builders then adjust type, attack and
 * target order on the enemy component.
 */
#include "game/Scenes/EnemyTemplates.h"

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorService.h"
#include "engine/animation/CallbackAnimationTarget.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/MaterialPropertyBlock.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/Buildings/WorldBar.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyHelper.h"
#include "game/Characters/EnemyJetMan.h"
#include "game/Characters/EnemyProjectile.h"
#include "game/Characters/EnemyTruck.h"
#include "game/Characters/Indicators/CriticalIndicator.h"

namespace dusk::game {

namespace {

// A picture 64 pixels wide therefore spans half a world unit.
constexpr float kPixelsPerUnit = 128.0f;

// Every part of a body stands at the feet and carries its offset in its pivot, so
// the parts share one map height and draw in their scene order (the renderer sorts
// by height): back arm, flag, body, head, front arm.
struct Part {
    const char* name;
    Vector2 size;    // picture size, world units (docs/art.md)
    Vector2 pivot;   // the picture's own pivot, 0..1
    Vector2 offset;  // where that pivot goes from the feet
};

// Both arms share one size, pivot and offset, so they turn about the same shoulder; what sets them
// apart is that one is created before the torso and the other after the head.
constexpr Part kArmBack{"ArmBack", {0.38f, 0.19f}, {0.833f, 0.583f}, {0.031f, 0.219f}};
constexpr Part kTorso{"Torso", {0.56f, 0.56f}, {0.5f, 0.111f}, {0.0f, 0.0f}};
constexpr Part kHead{"Head", {0.47f, 0.47f}, {0.5f, 0.167f}, {0.0f, 0.266f}};
constexpr Part kArmFront{"ArmFront", {0.38f, 0.19f}, {0.833f, 0.583f}, {0.031f, 0.219f}};
constexpr Part kMeatTorso{"Torso", {0.86f, 0.78f}, {0.5f, 0.08f}, {0.0f, 0.0f}};
constexpr Part kMeatHead{"Head", {0.38f, 0.31f}, {0.5f, 0.1f}, {0.0f, 0.48f}};
constexpr Part kMeatArm{"ArmFront", {0.47f, 0.25f}, {0.867f, 0.5f}, {0.02f, 0.36f}};
constexpr Part kMeatArmBack{"ArmBack", {0.47f, 0.25f}, {0.867f, 0.5f}, {0.02f, 0.36f}};
constexpr Part kFlag{"Flag", {0.70f, 0.75f}, {0.111f, 0.042f}, {-0.06f, 0.12f}};
constexpr Part kTruck{"Torso", {1.17f, 0.88f}, {0.5f, 0.161f}, {0.0f, 0.0f}};

// Indexed by the numeric value of ZombieGroup, so the order must follow the enum. Groups past the
// end of the table use their own name as the file name.
const char* const kGroupFiles[] = {
    "none",       "director",           "doctor", "firefighter", "cop",
    "footballer", "constructionworker", "woman",  "redneck"};

// Creates one body picture under the parent. Creation order matters to the callers, because parts
// at the same height draw in scene order.
SpriteRenderer& AddPart(GameObject& parent, const Part& part, std::string sprite) {
    GameObject& object = parent.GetWorld().CreateObject(part.name, &parent);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.pixelsPerUnit = kPixelsPerUnit;
    // Moves the pivot instead of the object. The offset is divided by the size to turn world units
    // into a share of the picture: the head's 0.266 / 0.47 is about 0.566, so its vertical pivot
    // becomes 0.167 - 0.566 = -0.399, below the picture's lower edge. The head is then drawn 0.266
    // higher while its object stays at the feet.
    renderer.pivot = {part.pivot.x - part.offset.x / part.size.x,
                      part.pivot.y - part.offset.y / part.size.y};
    // Set once here so that a hit flash later updates the value in place.
    renderer.PropertyBlock().SetFloat(MaterialPropertyBlock::kFlashAmount, 0.0f);
    return renderer;
}

GameObject& Child(GameObject& parent, const char* name, Vector3 local = {}) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    object.transform.SetLocalPosition(local);
    return object;
}

// The path is relative to the asset root of the world's animator service, which has to be set
// before a builder runs.
std::shared_ptr<const AnimatorController> Controller(World& world, const char* path) {
    return AnimatorService::Of(world).Load(path);
}

// An effect object that plays its clip each time it is shown.
GameObject& Effect(GameObject& parent, const char* name, const char* sprite, Vector3 local,
                   Vector2 pivot = {0.5f, 0.5f}, const char* controller = "animations/puff.json") {
    GameObject& object = Child(parent, name, local);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.pixelsPerUnit = kPixelsPerUnit;
    renderer.pivot = pivot;
    // Above the ice, which uses 4, so effects still show on a frozen zombie.
    renderer.sortingOrder = 5;
    // A null controller leaves out both the animator and the colour relay, and the picture then
    // stands still, as the jet flame's does.
    if (controller) {
        object.AddComponent<Animator>(Controller(object.GetWorld(), controller));
        auto& target = object.AddComponent<CallbackAnimationTarget>();
        // The relay holds a plain pointer to the renderer. Both sit on the same object, so neither
        // is meant to be removed alone.
        target.onColor = [r = &renderer](const Color& c) { r->color = c; };
    }
    return object;
}

// Working data for one build. Common fills the two objects, the builder adds the sprites, and
// Finish reads all of it; nothing keeps the struct afterwards.
struct Body {
    GameObject* flip = nullptr;
    GameObject* animated = nullptr;
    std::vector<SpriteRenderer*> sprites;
};

// The animated body under the object the seek mirrors, its hit flash and tint relay.
template <class E>
E& Common(GameObject& root, Body& body, const char* controller, float colliderRadius) {
    // The caller still has to add the parts and call Finish; until then the enemy has no health
    // bar, hit animator or effects.
    World& world = root.GetWorld();
    root.tag = "Enemy";
    auto& enemy = root.AddComponent<E>();
    // The circle's centre lies 0.15 above the feet. A radius of 0.15 thus reaches from the ground
    // to 0.3, while the truck's 0.35 reaches from -0.2 to 0.5.
    root.AddComponent<CircleCollider2D>(colliderRadius,
                                        Collider2D::Definition{.offset = {0.0f, 0.15f}});
    auto& agent = root.AddComponent<NavAgent>();
    agent.endReachedDistance = 0.05f;
    root.AddComponent<BehaviorTree>("behaviours/enemy_attack.json");

    // Two nested objects keep mirroring and animation apart: a clip that moves or scales Body does
    // not overwrite the side Flip is turned to.
    body.flip = &Child(root, "Flip");
    body.animated = &Child(*body.flip, "Body");
    enemy.body = body.flip;
    auto& animator = body.animated->AddComponent<Animator>(Controller(world, controller));
    enemy.animator = &animator;
    // Taken from the animator itself, so it is the very controller the body starts with, even if
    // another one is put in later.
    enemy.originalAnimatorController = animator.Controller();
    body.animated->AddComponent<EnemyHelper>().enemy = &enemy;
    return enemy;
}

// Must come after the last AddPart whose sprite belongs to the body, because the callbacks below
// take copies of the list.
void Finish(GameObject& root, Enemy& enemy, Body& body, float barHeight) {
    World& world = root.GetWorld();
    auto& tint = body.animated->AddComponent<CallbackAnimationTarget>();
    // The copy is needed since Body is a local of the builder and is gone when a clip sends its
    // first colour. A part added after this point would not be tinted.
    tint.onColor = [sprites = body.sprites](const Color& c) {
        for (SpriteRenderer* s : sprites) s->color = c;
    };
    // The flash has its own object and animator, so it can play over whatever clip the body is in.
    GameObject& hit = Child(root, "Hit");
    enemy.hitAnimator =
        &hit.AddComponent<Animator>(Controller(world, "animations/zombie_hit.json"));
    auto& flash = hit.AddComponent<CallbackAnimationTarget>();
    // Of the clip's colour the alpha alone counts: 0 shows the plain picture, and 0.5 writes a
    // flash amount of 0.5 to every part. The tint is left alone.
    flash.onColor = [sprites = body.sprites](const Color& c) {
        for (SpriteRenderer* s : sprites)
            s->PropertyBlock().SetFloat(MaterialPropertyBlock::kFlashAmount, c.a);
    };

    GameObject& frozen = Child(root, "Frozen");
    auto& ice = frozen.AddComponent<SpriteRenderer>();
    ice.sprite = "zombies/frozen";
    ice.pixelsPerUnit = kPixelsPerUnit;
    ice.pivot = {0.5f, 0.079f};
    ice.sortingOrder = 4;
    // Hidden at first, like the health container below; the enemy holds pointers to both so they
    // can be shown when needed.
    frozen.SetActive(false);
    enemy.frozenEffect = &frozen;

    GameObject& health = Child(root, "Health");
    enemy.hpBar = &WorldBar::Create(health, "HpBar", {0.0f, barHeight}, {0.4f, 0.05f},
                                    Color::FromRgba8(214, 69, 58), 20);
    health.SetActive(false);
    enemy.hpContainer = &health;

    // The dust hangs from the root and ignores the mirroring. The spark hangs from Flip, so its
    // offset of -0.28 changes sides with the zombie.
    GameObject& dust = Effect(root, "DeathDust", "fx/dust_puff", {0.0f, 0.05f, 0.0f});
    GameObject& spark = Effect(*body.flip, "AttackSpark", "fx/hit_spark", {-0.28f, 0.25f, 0.0f});
    enemy.particles.push_back({ParticlesType::Death, &dust, false});
    enemy.particles.push_back({ParticlesType::Attack, &spark, false});
}

// The torso goes in first and the head second. Humanoid reads the two by index, so this order must
// stay.
SpriteRandomizer Look(ZombieGroup group, SpriteRenderer& torso, SpriteRenderer& head,
                      const std::string& file) {
    SpriteRandomizer look;
    look.name = file;
    look.group = group;
    look.singleSprites.push_back({&torso, {"zombies/" + file + "_body"}});
    look.singleSprites.push_back({&head, {"zombies/" + file + "_head"}});
    return look;
}

// A humanoid of one or more groups: the first group's look is the template's own.
template <class E>
E& Humanoid(GameObject& root, const std::vector<ZombieGroup>& groups, bool withFlag,
            const char* controller = "animations/zombie.json") {
    // The list of groups must not be empty, as the first look is read without a check further
    // down. Parts are added from back to front.
    Body body;
    E& enemy = Common<E>(root, body, controller, 0.15f);
    GameObject& parts = *body.animated;
    body.sprites.push_back(&AddPart(parts, kArmBack, "zombies/arm_back"));
    if (withFlag) {
        // The holder hangs beside the animated Body, not inside it: it turns with the zombie but
        // does not follow the body's own movement. Its sprite still joins the list, so tint and
        // flash reach it even while it is hidden.
        GameObject& flag = Child(*body.flip, "FlagHolder");
        body.sprites.push_back(&AddPart(flag, kFlag, "zombies/flag"));
        flag.SetActive(false);
        enemy.flagObject = &flag;
    }
    // Torso and head start without a picture, because it comes from the looks gathered in the loop
    // below.
    SpriteRenderer& torso = AddPart(parts, kTorso, "");
    SpriteRenderer& head = AddPart(parts, kHead, "");
    body.sprites.push_back(&torso);
    body.sprites.push_back(&head);
    body.sprites.push_back(&AddPart(parts, kArmFront, "zombies/arm_front"));
    for (ZombieGroup g : groups) {
        // The enum value is checked against the table's length before it is used as an index.
        const int i = static_cast<int>(g);
        const std::string file = i < static_cast<int>(std::size(kGroupFiles))
                                     ? kGroupFiles[i]
                                     : std::string(ZombieGroupName(g));
        std::string lower;
        // The cast to unsigned char is required, as tolower is undefined for negative char values.
        // Lower case matters where file names are case-sensitive.
        for (char c : file) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        enemy.spriteRandomizer.push_back(Look(g, torso, head, lower));
    }
    // Until a life picks its look, show the first group's.
    torso.sprite = enemy.spriteRandomizer.front().singleSprites[0].sprites[0];
    // Index 1 is the head, by the order in which Look adds them.
    head.sprite = enemy.spriteRandomizer.front().singleSprites[1].sprites[0];
    Finish(root, enemy, body, 0.68f);
    return enemy;
}

void BuildBasic(GameObject& root) {
    std::vector<ZombieGroup> groups;
    // Counts through the enum from 0 to Redneck inclusive, so the townsfolk groups must stay
    // consecutive and come first. A group inserted among them becomes a basic zombie too.
    for (int g = 0; g <= static_cast<int>(ZombieGroup::Redneck); ++g)
        groups.push_back(static_cast<ZombieGroup>(g));
    Enemy& enemy = Humanoid<Enemy>(root, groups, true);
    World& world = root.GetWorld();
    // The list holds crawl at index 0 and stagger at index 1; code that picks by index depends on
    // this order.
    enemy.animatorControllers = {Controller(world, "animations/zombie_crawl.json"),
                                 Controller(world, "animations/zombie_stagger.json")};
    // Targets are listed by preference, here a farmer before any building.
    enemy.targetPriorities = {{TargetPriority::Farmer, true}, {TargetPriority::Building, false}};
}

void BuildMeatball(GameObject& root) {
    // Put together by hand and not through Humanoid, because every part has its own size and there
    // is no flag.
    Body body;
    Enemy& enemy = Common<Enemy>(root, body, "animations/zombie.json", 0.25f);
    GameObject& parts = *body.animated;
    // Both arms use the same picture file and differ in drawing order.
    body.sprites.push_back(&AddPart(parts, kMeatArmBack, "zombies/meatball_arm"));
    SpriteRenderer& torso = AddPart(parts, kMeatTorso, "zombies/meatball_body");
    SpriteRenderer& head = AddPart(parts, kMeatHead, "zombies/meatball_head");
    body.sprites.push_back(&torso);
    body.sprites.push_back(&head);
    body.sprites.push_back(&AddPart(parts, kMeatArm, "zombies/meatball_arm"));
    enemy.spriteRandomizer.push_back(Look(ZombieGroup::Meatball, torso, head, "meatball"));
    enemy.enemyType = EnemyType::Meatball;
    // No crawl controller is given to this zombie, so the crawl has to be off.
    enemy.canCrawl = false;
    enemy.targetPriorities = {{TargetPriority::Building, false}};
    Finish(root, enemy, body, 0.95f);
}

void BuildPunk(GameObject& root) {
    // Unlike the basic zombie's, this controller list starts with the stagger at index 0, and
    // crawling is switched off to match.
    Enemy& enemy = Humanoid<Enemy>(root, {ZombieGroup::Punk}, false);
    enemy.enemyType = EnemyType::Punk;
    enemy.animatorControllers = {Controller(root.GetWorld(), "animations/zombie_stagger.json")};
    enemy.canCrawl = false;
    enemy.targetPriorities = {{TargetPriority::Farmer, true},
                              {TargetPriority::Tower, false},
                              {TargetPriority::Building, false}};
}

void BuildPyroman(GameObject& root) {
    // Built as a plain humanoid; what sets it apart is the ranged attack, the huts it goes for
    // first, and that farmers are not transformed.
    Enemy& enemy = Humanoid<Enemy>(root, {ZombieGroup::Pyroman}, false);
    enemy.enemyType = EnemyType::Pyroman;
    enemy.attackType = AttackType::Ranged;
    enemy.canTransformFarmer = false;
    enemy.targetPriorities = {{TargetPriority::Hut, false}, {TargetPriority::Building, false}};
}

void BuildJetMan(GameObject& root) {
    // Uses its own enemy class and its own body clips. The builder's Body is gone once Humanoid
    // returns, so later parts are attached through the pointers the enemy kept.
    EnemyJetMan& enemy =
        Humanoid<EnemyJetMan>(root, {ZombieGroup::JetMan}, false, "animations/jetman.json");
    enemy.enemyType = EnemyType::JetMan;
    enemy.enemyMovement = EnemyMovement::Air;
    enemy.attackType = AttackType::Projectile;
    enemy.canTransformFarmer = false;
    enemy.canCrawl = false;
    enemy.targetPriorities = {{TargetPriority::Tower, false}, {TargetPriority::Building, false}};
    // Attached to the animator's object, so the flame moves with the body. The muzzle and the
    // shooting position hang from Flip, and so change sides but do not sway.
    GameObject& flame = Effect(enemy.animator->GetGameObject(), "JetFlame", "fx/jet_flame",
                               {0.11f, 0.2f, 0.0f}, {0.5f, 0.938f}, nullptr);
    enemy.particles.push_back({ParticlesType::Jet, &flame, false});
    GameObject& muzzle = Effect(*enemy.body, "Muzzle", "fx/muzzle_flash_1", {-0.2f, 0.6f, 0.0f});
    enemy.particles.push_back({ParticlesType::Shoot, &muzzle, false});
    enemy.shootingPosition = &Child(*enemy.body, "ShootingPosition", {-0.15f, 0.6f, 0.0f});
    // A child of the root, so the point stays 0.55 above the feet whichever way the body is
    // turned.
    enemy.shootTarget = &Child(root, "ShootTarget", {0.0f, 0.55f, 0.0f});
}

void BuildTruck(GameObject& root) {
    // One picture makes the whole body and no look is added, so the sprite randomizer list stays
    // empty.
    Body body;
    EnemyTruck& enemy = Common<EnemyTruck>(root, body, "animations/truck.json", 0.35f);
    body.sprites.push_back(&AddPart(*body.animated, kTruck, "zombies/truck"));
    enemy.enemyType = EnemyType::Truck;
    enemy.canCrawl = false;
    enemy.canTransformFarmer = false;
    enemy.targetPriorities = {{TargetPriority::Building, false}};
    enemy.shootingPosition = &Child(*body.flip, "ShootingPosition", {-0.5f, 0.3f, 0.0f});
    Finish(root, enemy, body, 0.95f);
}

void BuildProjectile(GameObject& root) {
    auto& renderer = root.AddComponent<SpriteRenderer>();
    renderer.sprite = "fx/jet_rocket";
    renderer.pixelsPerUnit = kPixelsPerUnit;
    // The pivot lies near the picture's right edge, so most of the rocket extends to the left of
    // the object's position.
    renderer.pivot = {0.938f, 0.5f};
    renderer.sortingOrder = 6;
    auto& shot = root.AddComponent<EnemyProjectile>();
    shot.speed = 3.0f;
    shot.animator =
        &root.AddComponent<Animator>(Controller(root.GetWorld(), "animations/jet_rocket.json"));
    auto& target = root.AddComponent<CallbackAnimationTarget>();
    // A copy of the starting picture. When a clip sends an empty sprite name, the callback puts
    // this one back, so the rocket does not lose its picture.
    const std::string own = renderer.sprite;
    target.onColor = [r = &renderer](const Color& c) { r->color = c; };
    target.onSprite = [r = &renderer, own](std::string_view s) {
        r->sprite = s.empty() ? own : std::string(s);
    };
}

void BuildCritical(GameObject& root) {
    root.AddComponent<CriticalIndicator>();
    // The clip runs on the child, so the label can move and fade while the root stays where it was
    // put.
    GameObject& label = Child(root, "Label");
    auto& renderer = label.AddComponent<SpriteRenderer>();
    renderer.sprite = "fx/critical";
    renderer.pixelsPerUnit = kPixelsPerUnit;
    renderer.sortingOrder = 25;
    label.AddComponent<Animator>(Controller(root.GetWorld(), "animations/critical.json"));
    auto& target = label.AddComponent<CallbackAnimationTarget>();
    target.onColor = [r = &renderer](const Color& c) { r->color = c; };
}

}  // namespace

// The list is made on the first call and shared afterwards, so the returned reference stays valid.
// Its order is the prefab index stored in the enemy records, so a new name belongs at the end.
const std::vector<std::string>& EnemyTemplateNames() {
    static const std::vector<std::string> names = {"ZombieBasic",  "ZombieMeatball", "ZombiePunk",
                                                   "ZombieJetMan", "ZombiePyroman",  "ZombieTruck"};
    return names;
}

// Names and builders are paired by position: index 3 is the jet man and 4 the pyroman. If the list
// is reordered without these lines, a record's prefab index yields the wrong zombie.
void RegisterEnemyTemplates(TemplateRegistry& templates) {
    const auto& names = EnemyTemplateNames();
    templates.Register(names[0], BuildBasic);
    templates.Register(names[1], BuildMeatball);
    templates.Register(names[2], BuildPunk);
    templates.Register(names[3], BuildJetMan);
    templates.Register(names[4], BuildPyroman);
    templates.Register(names[5], BuildTruck);
    templates.Register(kProjectileTemplate, BuildProjectile);
    templates.Register(kCriticalTemplate, BuildCritical);
}

}  // namespace dusk::game
