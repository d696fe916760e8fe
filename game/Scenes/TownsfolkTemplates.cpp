/*
 * Builds the farmer, the worker, the loot bag and the coin label as small object trees. Each
 * builder adds its main component to the root, hangs pictures below it and stores pointers to the
 * parts that component must reach. All four load an animation controller and pass its animated
 * colour to their pictures through a callback, while Walker gives the farmer and the worker
 * movement and a behaviour tree. The controllers and trees are named by relative path, so
 * RegisterTownsfolk sets the asset roots before it registers these builders.
 */
#include "game/Scenes/TownsfolkTemplates.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorService.h"
#include "engine/animation/CallbackAnimationTarget.h"
#include "engine/behaviour/BehaviorTree.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/PathMover.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldFollower.h"
#include "game/Characters/EnemyKinds.h"
#include "game/Characters/Farmer.h"
#include "game/Characters/Indicators/AnimationHelper.h"
#include "game/Characters/Indicators/CoinIndicator.h"
#include "game/Characters/LootBag.h"
#include "game/Characters/RandomizeAnimationStart.h"
#include "game/Characters/Worker.h"
#include "game/Characters/WorkerAnimationHelper.h"

namespace dusk::game {

namespace {

// Divides picture pixels into world units: a picture 64 pixels wide comes out half a unit wide.
constexpr float kPixelsPerUnit = 128.0f;
constexpr Vector2 kFeet{0.5f, 0.1f};

// Passing no position leaves the child at its parent's origin, which the farmer's body parts rely
// on to line up.
GameObject& Child(GameObject& parent, const char* name, Vector3 local = {}) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    object.transform.SetLocalPosition(local);
    return object;
}

SpriteRenderer& Picture(GameObject& parent, const char* name, std::string sprite, Vector2 pivot,
                        int order = 0, Vector3 local = {}) {
    GameObject& object = Child(parent, name, local);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.pixelsPerUnit = kPixelsPerUnit;
    renderer.pivot = pivot;
    renderer.sortingOrder = order;
    return renderer;
}

// The callers put the CallbackAnimationTarget on the same object as this animator, so a new
// animated object should pair them the same way.
Animator& Animate(GameObject& object, const char* controller) {
    return object.AddComponent<Animator>(AnimatorService::Of(object.GetWorld()).Load(controller));
}

void Walker(GameObject& root, const char* tree) {
    auto& agent = root.AddComponent<NavAgent>();
    agent.endReachedDistance = 0.08f;
    root.AddComponent<PathMover>();
    root.AddComponent<BehaviorTree>(tree);
}

// Takes plain ints to keep the palettes below short. Values must lie in 0 to 255, as the casts
// wrap: 256 would turn into 0.
Color Rgb(int r, int g, int b) {
    return Color::FromRgba8(static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                            static_cast<uint8_t>(b));
}

// The parts share one canvas and pivot and are drawn back to front; the greys of the
// pictures take their colour from the palettes (docs/art.md).
void BuildFarmer(GameObject& root) {
    auto& farmer = root.AddComponent<Farmer>();
    // A caught farmer rises as the plain zombie, pausing before it hunts.
    farmer.enemyId = kFarmerZombieId;
    farmer.enemyBehavior = static_cast<int>(EnemyBehavior::Passive);
    Walker(root, "behaviours/farmer.json");
    GameObject& element = Child(root, "Element");
    GameObject& body = Child(element, "Body");
    farmer.element = &element;
    farmer.animator = &Animate(body, "animations/farmer.json");
    // The helper sits beside the animator on the body, while the Farmer is on the root, so it is
    // given a pointer to it.
    body.AddComponent<WorkerAnimationHelper>().farmer = &farmer;
    body.AddComponent<RandomizeAnimationStart>();
    // The colour goes through the looks rather than straight to the renderers, because the parts
    // have different tints that a single written colour would wipe out.
    body.AddComponent<CallbackAnimationTarget>().onColor = [f = &farmer](const Color& c) {
        f->looks.ApplyAnimatedColor(c);
    };

    FarmerLooks& looks = farmer.looks;
    int order = 0;
    // Each call takes the next drawing order, so the sequence of calls below matters: legs get 0,
    // the nose 4, the beard 5 and the hair 6. Moving a line changes which part covers which.
    auto part = [&](const char* name, const char* sprite) -> SpriteRenderer& {
        return Picture(body, name, sprite, kFeet, order++);
    };
    looks.lowerBodyParts.push_back(&part("Legs", "folk/farmer_legs"));
    looks.torsoParts.push_back(&part("Torso", "folk/farmer_torso"));
    looks.skinParts.push_back(&part("Hands", "folk/farmer_hands"));
    looks.skinParts.push_back(&part("Head", "folk/farmer_head"));
    // These three are kept by reference because each is stored twice: in a colour list, and in a
    // field of its own through which its picture can be changed.
    SpriteRenderer& nose = part("Nose", "folk/farmer_nose_1");
    SpriteRenderer& beard = part("Beard", "folk/farmer_beard_1");
    SpriteRenderer& hair = part("Hair", "folk/farmer_hair_1");
    // The nose takes the skin colour along with the hands and head, and the beard shares the
    // hair's colour.
    looks.skinParts.push_back(&nose);
    looks.hairParts.push_back(&beard);
    looks.hairParts.push_back(&hair);
    looks.noseSprite = &nose;
    looks.beardSprite = &beard;
    looks.hairSprite = &hair;
    // Repeated entries add weight: with an even draw, the two empty ones among the five beards
    // leave two farmers in five clean-shaven.
    looks.noseSprites = {"folk/farmer_nose_1", "folk/farmer_nose_2", "folk/farmer_nose_3"};
    // An empty picture is a clean-shaven farmer.
    looks.beardSprites = {"", "", "folk/farmer_beard_1", "folk/farmer_beard_2",
                          "folk/farmer_beard_3"};
    looks.hairSprites = {"folk/farmer_hair_1", "folk/farmer_hair_2", "folk/farmer_hair_3",
                         "folk/farmer_hair_4"};
    looks.colorTorsoList = {Rgb(200, 85, 61),  Rgb(70, 120, 180), Rgb(94, 150, 80),
                            Rgb(222, 180, 70), Rgb(150, 90, 160), Rgb(230, 230, 220),
                            Rgb(60, 70, 90)};
    looks.colorHairList = {Rgb(138, 90, 52), Rgb(50, 40, 35),    Rgb(225, 190, 110),
                           Rgb(190, 90, 45), Rgb(170, 170, 170), Rgb(100, 60, 40)};
    looks.colorLowerBodyList = {Rgb(107, 74, 43), Rgb(60, 80, 130), Rgb(80, 80, 80),
                                Rgb(120, 110, 70), Rgb(45, 55, 75)};
    looks.colorSkinList = {Rgb(241, 201, 165), Rgb(224, 172, 130), Rgb(190, 130, 90),
                           Rgb(140, 95, 65), Rgb(255, 220, 190)};

    // The sack hangs from the root, so neither the body's animation nor its colour callback
    // touches it. Order 20 draws it over the body parts, which end at 6.
    SpriteRenderer& sack =
        Picture(root, "GoldSack", "loot/bag_bones", {0.5f, 0.154f}, 20, {0.0f, 0.36f, 0.0f});
    sack.size = {0.14f, 0.15f};
    farmer.rewardGoldObject = &sack.GetGameObject();
}

// The worker stands behind its barrow, facing left; the load rises out of the tub.
void BuildWorker(GameObject& root) {
    auto& worker = root.AddComponent<Worker>();
    Walker(root, "behaviours/worker.json");
    GameObject& body = Child(root, "Body");
    worker.animator = &Animate(body, "animations/worker.json");
    std::vector<SpriteRenderer*> sprites;
    sprites.push_back(&Picture(body, "Worker", "folk/worker_body", {0.5f, 0.071f}, 0));
    GameObject& barrow = Child(body, "Barrow", {-0.25f, 0.0f, 0.0f});
    // The marker's local y runs from -0.4 (empty) to 1.0 (full) in tenths of a unit.
    GameObject& holder = Child(barrow, "BoneHolder", {0.0f, 0.1f, 0.0f});
    holder.transform.SetLocalScale({1.0f, 0.1f, 1.0f});
    // The holder sits at 0.1 and scales by 0.1, so the empty mark lands at 0.1 - 0.04 = 0.06 above
    // the barrow's origin and the full mark at 0.1 + 0.1 = 0.2.
    GameObject& content = Child(holder, "BoneContent", {0.0f, -0.4f, 0.0f});
    auto& bones = content.AddComponent<SpriteRenderer>();
    bones.sprite = "folk/barrow_bones";
    bones.pixelsPerUnit = kPixelsPerUnit;
    bones.pivot = {0.5f, 0.3f};
    bones.size = {0.27f, 1.6f};  // undoes the holder's squash
    // Between the worker at 0 and the tub at 2, so the tub covers the lower part of the load and
    // the bones appear to rise out of it.
    bones.sortingOrder = 1;
    worker.boneContent = &content;
    sprites.push_back(&bones);
    sprites.push_back(&Picture(barrow, "Tub", "folk/barrow", {0.464f, 0.15f}, 2));
    sprites.push_back(
        &Picture(barrow, "Wheel", "folk/barrow_wheel", {0.5f, 0.5f}, 3, {-0.125f, 0.02f, 0.0f}));
    // The list is captured by copy, since the local vector is gone once the builder returns. The
    // renderers it points at belong to the same object tree as the callback. One colour goes to
    // the worker, bones, tub and wheel alike.
    body.AddComponent<CallbackAnimationTarget>().onColor = [sprites](const Color& c) {
        for (SpriteRenderer* s : sprites) s->color = c;
    };
}

void BuildLootBag(GameObject& root) {
    auto& bag = root.AddComponent<LootBag>();
    bag.animator = &Animate(root, "animations/loot_bag.json");
    // A round picture squeezed to 0.34 by 0.2 reads as a glow lying on the ground; order -5 keeps
    // it behind the bag.
    SpriteRenderer& glow = Picture(root, "Glow", "fx/range_circle", {0.5f, 0.5f}, -5);
    glow.size = {0.34f, 0.2f};
    glow.color = Color::FromRgba8(255, 225, 120, 150);
    bag.particleLoop = &glow.GetGameObject();
    SpriteRenderer& puff = Picture(root, "Appear", "fx/dust_puff", {0.5f, 0.3f}, 6);
    puff.size = {0.3f, 0.3f};
    bag.particleAppear = &puff.GetGameObject();
    // Both bag pictures share place, pivot and order, so they overlap when shown together. The bag
    // gets a pointer to each so that they can be switched separately.
    SpriteRenderer& bones = Picture(root, "Bones", "loot/bag_bones", {0.5f, 0.154f}, 1);
    SpriteRenderer& bolts = Picture(root, "Bolts", "loot/bag_bolts", {0.5f, 0.154f}, 1);
    bag.bonesPicture = &bones.GetGameObject();
    bag.boltsPicture = &bolts.GetGameObject();
    // Only the two bag pictures follow the animated colour; the glow and the puff keep their own.
    root.AddComponent<CallbackAnimationTarget>().onColor = [b = &bones,
                                                            o = &bolts](const Color& c) {
        b->color = c;
        o->color = c;
    };
}

// Text on light ground is drawn over an ink copy a few canvas units down and right.
constexpr Vector2 kShadowOffset{6.0f, -6.0f};
// Only the red, green and blue are used; the shadow's alpha is worked out in the colour callback.
constexpr Color kInk = Color::FromRgba8(0x1b, 0x17, 0x26);

Label& LabelText(GameObject& canvas, const char* name, GameObject& follow,
                 Vector2 screenOffset = {}) {
    GameObject& object = Child(canvas, name);
    auto& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {220.0f, 70.0f};
    rect.pivot = {0.0f, 0.5f};
    auto& follower = object.AddComponent<WorldFollower>();
    follower.target = &follow;
    follower.worldOffset = {0.12f, 0.0f};
    follower.screenOffset = screenOffset;
    auto& text = object.AddComponent<Label>();
    text.fontSize = 44.0f;
    text.wrap = false;
    text.alignment = TextAlignment::MiddleLeft;
    return text;
}

// The animator moves the Rise child and not the root. The canvas is a sibling of Rise, so the
// labels reach the moving icon by following it rather than by inheriting its transform.
void BuildCoinIndicator(GameObject& root) {
    auto& label = root.AddComponent<CoinIndicator>();
    GameObject& rise = Child(root, "Rise");
    label.animator = &Animate(rise, "animations/coin_label.json");
    // The helper hides the root, not Rise, so that the canvas with its two labels disappears
    // together with the icon.
    rise.AddComponent<AnimationHelper>().objectToHide = &root;
    SpriteRenderer& icon = Picture(rise, "Icon", "loot/bone", {0.5f, 0.5f}, 30);
    label.image = &icon;

    GameObject& canvasObject = Child(root, "Canvas");
    canvasObject.AddComponent<RectTransform>().Stretch();
    canvasObject.AddComponent<Canvas>().sortingOrder = 12;
    // The ink copy first: later siblings draw over earlier ones.
    Label& shadow = LabelText(canvasObject, "Shadow", rise, kShadowOffset);
    Label& text = LabelText(canvasObject, "Text", rise);
    label.textShadow = &shadow;
    label.textBones = &text;
    // The icon takes the whole animated colour, but the labels keep fixed colours and take only
    // its alpha. At an alpha of 0.5 the text is drawn at 0.5 and the shadow at 0.5 * 0.85 = 0.425,
    // so they fade out together.
    rise.AddComponent<CallbackAnimationTarget>().onColor = [i = &icon, t = &text,
                                                            s = &shadow](const Color& c) {
        i->color = c;
        t->color = Color{1.0f, 0.95f, 0.7f, c.a};
        s->color = Color{kInk.r, kInk.g, kInk.b, c.a * 0.85f};
    };
}

}  // namespace

// AddTownsfolk looks up the worker, bag and coin label through the same constants, which keeps the
// names in step.
void RegisterTownsfolkTemplates(TemplateRegistry& templates) {
    templates.Register(kFarmerTemplate, BuildFarmer);
    templates.Register(kWorkerTemplate, BuildWorker);
    templates.Register(kLootBagTemplate, BuildLootBag);
    templates.Register(kCoinIndicatorTemplate, BuildCoinIndicator);
}

}  // namespace dusk::game
