/*
 * Holds the builders of the building spot, tower, hut, wall and farmer, which
 * RegisterTownTemplates hands to the registry by name. A builder gets an empty root, adds the main
 * component, hangs pictures and helper objects under the root, and stores pointers to the ones the
 * component must reach. Tower, hut and wall add their component first, because BuildBase then
 * fills in its shared Building fields. Parts for later states, such as rubble, bars and higher
 * tower levels, are made up front and switched off.
 */
#include "game/Scenes/TownTemplates.h"

#include <string>

#include "engine/core/TemplateRegistry.h"
#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/Buildings/BuildingSpot.h"
#include "game/Buildings/DeleteButton.h"
#include "game/Buildings/Hut.h"
#include "game/Buildings/Tower.h"
#include "game/Buildings/Wall.h"
#include "game/Buildings/WorldBar.h"
#include "game/Characters/Farmer.h"
#include "game/Obstacles/SegmentManager.h"

namespace dusk::game {

namespace {

// Pictures are drawn at 128 SVG pixels per world unit.
constexpr float kPixelsPerUnit = 128.0f;
// Side of the square used for both the collider and the navigation obstacle, which keeps the two
// the same size.
constexpr float kFootprint = 0.7f;
// Each level needs its own base and turret picture with the level at the end of the name, from
// towers/tower_base_1 to towers/tower_base_9.
constexpr int kTowerLevels = 9;

// The renderer goes on a child of its own, so one parent can carry several pictures and switch
// them on or off together.
SpriteRenderer& Picture(GameObject& parent, const char* name, const std::string& sprite,
                        Vector2 pivot = {0.5f, 0.5f}, int order = 0) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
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

// Where each picture's footprint centre (or feet) sits in it, from docs/art.md.
constexpr Vector2 kBuildingPivot{0.5f, 0.278f};
constexpr Vector2 kWallPivot{0.5f, 0.416f};
constexpr Vector2 kTowerBasePivot{0.5f, 0.12f};
constexpr Vector2 kTurretPivot{0.367f, 0.467f};
constexpr Vector2 kFeet{0.5f, 0.1f};
// The turret's mount on the base: it rises with the level.
constexpr float kMountLevel1 = 0.473f;
// Level 1 mounts the turret at 0.473, and level 9 at 0.473 + 8 * 0.0508 = 0.8794.
constexpr float kMountStep = 0.0508f;

// Adds what towers, huts and walls have in common. The scaffold is left switched on, while the
// rubble and both bars start hidden. It does not set buildingActive; the caller builds that object
// and stores it.
void BuildBase(GameObject& root, Building& building, const char* scaffold, const char* rubble,
               Vector2 pivot) {
    auto& box = root.AddComponent<BoxCollider2D>(Vector2{kFootprint, kFootprint},
                                                 Collider2D::Definition{.isStatic = true});
    building.collider = &box;
    auto& obstacle = root.AddComponent<NavObstacle>();
    obstacle.size = {kFootprint, kFootprint};

    GameObject& underConstruction = Child(root, "Building");
    Picture(underConstruction, "Scaffold", scaffold, pivot);
    building.buildingBuilding = &underConstruction;
    GameObject& destroyed = Child(root, "Destroyed");
    Picture(destroyed, "Rubble", rubble, pivot);
    destroyed.SetActive(false);
    building.buildingDestroyed = &destroyed;

    GameObject& health = Child(root, "Health", {0.0f, 0.0f, 0.0f});
    // The health and progress bars have the same place and size, so they would cover each other if
    // both were shown. The health bar is hidden through its container, the progress bar through
    // its own object.
    building.hpBar = &WorldBar::Create(health, "HpBar", {0.0f, -0.42f}, {0.56f, 0.07f},
                                       Color::FromRgba8(92, 184, 58), 20);
    health.SetActive(false);
    building.hpContainer = &health;
    building.progressSlider = &WorldBar::Create(root, "Progress", {0.0f, -0.42f}, {0.56f, 0.07f},
                                                Color::FromRgba8(242, 178, 51), 20);
    // Shown by the Building state of towers and huts; walls never show it.
    building.progressSlider->GetGameObject().SetActive(false);
}

// Makes the hidden delete button and returns it for the caller's deleteObject field. The button
// points back at its owner, which sits on the same root. Huts and walls get one; the tower builder
// does not ask for it.
Ref<GameObject> DeleteObject(GameObject& root, Building& owner) {
    GameObject& button = Child(root, "Delete", {0.28f, 0.55f, 0.0f});
    Picture(button, "Icon", "hud/button_delete", {0.5f, 0.5f}, 30);
    // The button's box starts at y = 0.55 - 0.15 = 0.40, above the building's own box, which ends
    // at 0.35, so a point on the button does not also hit the building.
    button.AddComponent<BoxCollider2D>(Vector2{0.3f, 0.3f},
                                       Collider2D::Definition{.isStatic = true});
    button.AddComponent<DeleteButton>().owner = &owner;
    button.SetActive(false);
    return &button;
}

// The collider fills a whole cell, unlike the smaller footprint of a building, so spots one cell
// apart meet without a gap between them.
void BuildSpot(GameObject& root) {
    auto& spot = root.AddComponent<BuildingSpot>();
    auto& box = root.AddComponent<BoxCollider2D>(
        Vector2{SegmentManager::kCellSize, SegmentManager::kCellSize},
        Collider2D::Definition{.isStatic = true});
    spot.collider = &box;
    GameObject& on = Child(root, "BuildSpot");
    // The ground hangs from the root and not from the marker object, so it stays visible when the
    // marker is switched off. Orders -45 and -40 lie above the map's ground and square and below
    // the buildings at 0.
    Picture(root, "Ground", "town/spot_ground", {0.5f, 0.5f}, -45);
    Picture(on, "Marker", "town/spot_on", {0.5f, 0.5f}, -40);
    spot.buildSpot = &on;
    GameObject& extend = Child(root, "ExtendSpot");
    Picture(extend, "Marker", "town/spot_extend", {0.5f, 0.5f}, -40);
    spot.extendSpot = &extend;
}

void BuildTowerTemplate(GameObject& root) {
    auto& tower = root.AddComponent<Tower>();
    BuildBase(root, tower, "town/building_scaffold", "town/building_rubble", kBuildingPivot);
    GameObject& active = Child(root, "Active");
    for (int level = 1; level <= kTowerLevels; ++level) {
        const std::string n = std::to_string(level);
        GameObject& visual = Child(active, ("Level" + n).c_str());
        Picture(visual, "Base", "towers/tower_base_" + n, kTowerBasePivot);
        // The turret has a transform of its own, so it can turn without turning the base, around
        // the pivot that sits on the mount.
        GameObject& turret =
            Child(visual, "Turret", {0.0f, kMountLevel1 + kMountStep * (level - 1), 0.0f});
        auto& gun = turret.AddComponent<SpriteRenderer>();
        gun.sprite = "towers/tower_turret_" + n;
        gun.pixelsPerUnit = kPixelsPerUnit;
        gun.pivot = kTurretPivot;
        gun.sortingOrder = 1;
        visual.SetActive(level == 1);
        // Levels are pushed in rising order, so level n is found at index n - 1. Only level 1
        // starts visible.
        tower.levelVisuals.push_back(&visual);
    }
    tower.buildingActive = &active;
}

void BuildHutTemplate(GameObject& root) {
    auto& hut = root.AddComponent<Hut>();
    BuildBase(root, hut, "town/building_scaffold", "town/building_rubble", kBuildingPivot);
    GameObject& active = Child(root, "Active");
    Picture(active, "Body", "town/hut", kBuildingPivot);
    GameObject& open = Child(active, "DoorOpen", {0.0f, -0.22f, 0.0f});
    Picture(open, "Door", "town/hut_door_open", {0.5f, 0.0f}, 1);
    GameObject& closed = Child(active, "DoorClosed", {0.0f, -0.22f, 0.0f});
    Picture(closed, "Door", "town/hut_door_closed", {0.5f, 0.0f}, 1);
    // Both doors stand in the same place, so one of them has to be off; the hut starts with its
    // door open.
    closed.SetActive(false);
    hut.doorOpen = &open;
    hut.doorClosed = &closed;
    hut.buildingActive = &active;
    // The outside, drop and wait points lie at y = -0.45, which is 0.1 beyond the footprint's edge
    // at -0.35. The inside point at -0.1 falls within the navigation obstacle.
    hut.pointOutside = &Child(root, "PointOutside", {0.0f, -0.45f, 0.0f});
    hut.pointInside = &Child(root, "PointInside", {0.0f, -0.1f, 0.0f});
    hut.pointDrop = &Child(root, "PointDrop", {0.3f, -0.45f, 0.0f});
    hut.pointWait = &Child(root, "PointWait", {-0.3f, -0.45f, 0.0f});
    hut.deleteObject = DeleteObject(root, hut);
}

void BuildWallTemplate(GameObject& root) {
    auto& wall = root.AddComponent<Wall>();
    // A wall under construction shows its plain horizontal piece in place of a scaffold.
    BuildBase(root, wall, "walls/Wall2_Horizontal", "walls/wall_rubble", kWallPivot);
    GameObject& active = Child(root, "Active");
    // WallTypeName gives both the child's name and its picture under walls/, so a new wall type
    // needs a picture of exactly that name.
    for (int i = 0; i < kWallTypeCount; ++i) {
        const auto type = static_cast<WallType>(i);
        GameObject& variant = Child(active, WallTypeName(type));
        Picture(variant, "Stones", std::string("walls/") + WallTypeName(type), kWallPivot);
        const WallConnections c = ConnectionsOf(type);
        // The entry is filled by position: the four connections go in as left, top, right, bottom.
        wall.walls.push_back({&variant, type, c.left, c.top, c.right, c.bottom});
    }
    wall.buildingActive = &active;
    wall.deleteObject = DeleteObject(root, wall);
}

void BuildFarmer(GameObject& root) {
    root.AddComponent<Farmer>();
    // Parts share one canvas and pivot, back to front; the tints are the townsfolk's.
    struct Part {
        const char* name;
        const char* sprite;
        Color tint;
    };
    const Part parts[] = {
        {"Legs", "folk/farmer_legs", Color::FromRgba8(107, 74, 43)},
        {"Torso", "folk/farmer_torso", Color::FromRgba8(200, 85, 61)},
        {"Hands", "folk/farmer_hands", Color::FromRgba8(241, 201, 165)},
        {"Head", "folk/farmer_head", Color::FromRgba8(241, 201, 165)},
        {"Nose", "folk/farmer_nose_1", Color::FromRgba8(217, 162, 124)},
        {"Hair", "folk/farmer_hair_1", Color::FromRgba8(138, 90, 52)},
    };
    GameObject& element = Child(root, "Element");
    int order = 0;
    // The order counts up from 0 for the legs to 5 for the hair, so the place in the list decides
    // what covers what.
    for (const Part& p : parts) Picture(element, p.name, p.sprite, kFeet, order++).color = p.tint;
}

}  // namespace

// Callers ask for templates by these names, so a rename has to be made at both ends.
void RegisterTownTemplates(TemplateRegistry& templates) {
    templates.Register("BuildingSpot", BuildSpot);
    templates.Register("Tower", BuildTowerTemplate);
    templates.Register("Hut", BuildHutTemplate);
    templates.Register("Wall", BuildWallTemplate);
    templates.Register("Farmer", BuildFarmer);
}

}  // namespace dusk::game
