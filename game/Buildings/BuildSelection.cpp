/*
 * Builds a spot's menu of three build buttons and keeps it current. Create assembles the objects
 * and wires the clicks to the spot. UpdateAvailability turns the free worker count and the spot's
 * restriction into three flags, which ToggleButtons applies to the buttons, their overlays and the
 * menu as a whole. The same path runs again on the WorkersChange event subscribed to in Awake,
 * while LateUpdate holds the menu over the spot.
 */
#include "game/Buildings/BuildSelection.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Characters/WorkerManager.h"
#include "game/Extensions/EventBroker.h"
#include "game/Extensions/Events.h"
#include "game/Extensions/Listen.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

namespace {

constexpr float kButtonSize = 150.0f;
constexpr float kGap = 18.0f;
// The menu floats this far above its spot, in world units.
constexpr float kLift = 0.75f;

// Builds a face with an icon and a dark shade as its children. The shade is created last because
// later siblings draw on top, so it covers the icon too. It is handed back through disabledOut for
// ToggleButtons to show or hide.
Ref<Button> MakeButton(GameObject& parent, const char* name, const char* icon, float x,
                       Ref<GameObject>& disabledOut) {
    World& world = parent.GetWorld();
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<RectTransform>().Anchor({0.5f, 0.5f}, {kButtonSize, kButtonSize}, {x, 0});
    auto& face = object.AddComponent<Image>();
    face.sprite = "ui/button";
    auto& button = object.AddComponent<Button>();

    GameObject& iconObject = world.CreateObject("Icon", &object);
    iconObject.AddComponent<RectTransform>().Anchor({0.5f, 0.5f}, {112, 112});
    auto& iconImage = iconObject.AddComponent<Image>();
    iconImage.sprite = icon;
    // The raycaster passes over the icon, and over the shade below, so neither takes a hit from
    // the face that carries the Button.
    iconImage.raycastTarget = false;

    GameObject& disabled = world.CreateObject("Disabled", &object);
    disabled.AddComponent<RectTransform>().Stretch();
    auto& shade = disabled.AddComponent<Image>();
    shade.color = Color::FromRgba8(42, 36, 51, 160);
    shade.raycastTarget = false;
    disabledOut = &disabled;
    return &button;
}

// An empty reference is skipped, so callers need not check the optional parts of the menu.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

BuildSelection& BuildSelection::Create(GameObject& canvas, BuildingSpot& spot) {
    World& world = canvas.GetWorld();
    World::Batch batch(world);
    GameObject& root = world.CreateObject("BuildSelection", &canvas);
    // The root stays inactive until ToggleButtons receives at least one true flag.
    root.SetActive(false);
    // Three buttons with a gap between them and at both ends: 3 * 150 + 4 * 18 = 522 wide, and 150
    // + 2 * 18 = 186 high.
    const float width = 3 * kButtonSize + 4 * kGap;
    root.AddComponent<RectTransform>().Anchor({0.0f, 0.0f}, {width, kButtonSize + 2 * kGap});
    auto& menu = root.AddComponent<BuildSelection>();
    menu.parentSpot = &spot;

    GameObject& body = world.CreateObject("Selection", &root);
    body.AddComponent<RectTransform>().Stretch();
    body.AddComponent<Image>().sprite = "ui/panel";
    menu.selection = &body;

    // Centres lie 168 apart, at -168, 0 and 168. The outer buttons end 243 from the middle, which
    // leaves one gap of 18 before the panel edge at 261.
    const float step = kButtonSize + kGap;
    menu.buttonTower =
        MakeButton(body, "ButtonTower", "hud/build_tower", -step, menu.towerDisabled);
    menu.buttonHut = MakeButton(body, "ButtonHut", "hud/build_hut", 0.0f, menu.hutDisabled);
    menu.buttonWall = MakeButton(body, "ButtonWall", "hud/build_wall", step, menu.wallDisabled);
    // The listeners capture a Ref and test it on each click, so a click does nothing once the spot
    // is gone.
    Ref<BuildingSpot> owner = &spot;
    menu.buttonTower->onClick.AddListener([owner] {
        if (owner) owner->BuildTower();
    });
    menu.buttonHut->onClick.AddListener([owner] {
        if (owner) owner->BuildHut();
    });
    menu.buttonWall->onClick.AddListener([owner] {
        if (owner) owner->BuildWall();
    });
    return menu;
}

void BuildSelection::Open() {
    // The tutorial's gate lets everything through while no tutorial runs.
    UpdateAvailability();
    Show(objTooltip, false);
}

void BuildSelection::UpdateAvailability() {
    Show(selection, true);
    const WorkerManager* workers = WorkerManager::Instance.Get();
    const bool free = workers && workers->GetFreeWorkers() > 0;
    const BuildingSpot* spot = parentSpot.Get();
    // Without a free worker or a spot nothing can be built; passing three false flags also hides
    // the whole menu.
    if (!free || !spot) {
        ToggleButtons(false, false, false);
        return;
    }
    switch (spot->buildRestriction) {
        case BuildRestriction::None:
            ToggleButtons(true, true, true);
            break;
        case BuildRestriction::Hut:
            ToggleButtons(false, true, false);
            break;
        case BuildRestriction::Tower:
            ToggleButtons(true, false, false);
            break;
        case BuildRestriction::Wall:
            ToggleButtons(false, false, true);
            break;
    }
}

// The flags come in the order tower, hut, wall. An overlay is the inverse of its flag, so (false,
// true, false) leaves the hut clear and shades the other two.
void BuildSelection::ToggleButtons(bool tower, bool hut, bool wall) {
    if (Button* b = buttonTower.Get()) b->interactable = tower;
    if (Button* b = buttonHut.Get()) b->interactable = hut;
    if (Button* b = buttonWall.Get()) b->interactable = wall;
    Show(towerDisabled, !tower);
    Show(hutDisabled, !hut);
    Show(wallDisabled, !wall);
    GetGameObject().SetActive(tower || hut || wall);
    if (SoundManager* sound = SoundManager::Instance.Get(); sound && (tower || hut || wall))
        sound->PlaySoundClip("ui-popup-open");
}

void BuildSelection::BuyWorker() {
    GetGameObject().SetActive(false);
}

void BuildSelection::Awake() {
    Listen(*this, Events::WorkersChange, &BuildSelection::OnWorkersChange);
}

void BuildSelection::OnWorkersChange() {
    UpdateAvailability();
}

// Projects the spot anew on each run, so the menu stays in place when the camera moves. The lift
// is added before projection and therefore grows and shrinks on screen with the zoom.
void BuildSelection::LateUpdate() {
    const BuildingSpot* spot = parentSpot.Get();
    Camera* camera = Camera::Main();
    auto* rect = GetComponent<RectTransform>();
    if (!spot || !camera || !rect) return;
    Vector3 world = spot->GetTransform().Position();
    Vector3 screen = camera->WorldToScreenPoint({world.x, world.y + kLift, 0.0f});
    rect->SetScreenPosition({screen.x, screen.y});
}

void BuildSelection::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["tower"] = buttonTower && buttonTower->interactable;
    out["hut"] = buttonHut && buttonHut->interactable;
    out["wall"] = buttonWall && buttonWall->interactable;
}

}  // namespace dusk::game
