/*
 * Assembles the object trees that the template registry builds for building spots, towers, huts
 * and walls. Each of the three building functions adds its own component first, then lets
 * BuildBase attach what they share, then adds its "Active" child with the finished look. The
 * components find their parts through the references set here, so a part that is created but not
 * assigned stays unknown to them.
 */
#include "game/Scenes/BuildingTemplates.h"

#include "game/Scenes/TowerTemplates.h"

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
#include "game/Obstacles/SegmentManager.h"
#include "game/Scenes/TemplateParts.h"

namespace dusk::game {

namespace {

using TemplateParts::Child;
using TemplateParts::kPixelsPerUnit;
using TemplateParts::Picture;

// Used for both the collider and the navigation obstacle, so that what blocks bodies and what
// paths avoid stay the same size.
constexpr float kFootprint = 0.7f;

// Where each picture's footprint centre (or feet) sits in it, from docs/art.md.
constexpr Vector2 kBuildingPivot{0.5f, 0.278f};
constexpr Vector2 kWallPivot{0.5f, 0.416f};

// Adds the collider, obstacle, scaffold, rubble and bars common to all buildings. The building
// must already be a component of root, and the caller still has to set buildingActive. One pivot
// serves both pictures, so scaffold and rubble stand on the same spot.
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
    // The rubble starts hidden, while the scaffold above is left active by the template.
    destroyed.SetActive(false);
    building.buildingDestroyed = &destroyed;

    GameObject& health = Child(root, "Health", {0.0f, 0.0f, 0.0f});
    building.hpBar = &WorldBar::Create(health, "HpBar", {0.0f, -0.42f}, {0.56f, 0.07f},
                                       Color::FromRgba8(92, 184, 58), 20);
    // The health bar is hidden through its container, whereas the progress bar hangs directly on
    // root and has its own object switched off. Both are given the same offset and size, so they
    // would cover each other if shown together.
    health.SetActive(false);
    building.hpContainer = &health;
    building.progressSlider = &WorldBar::Create(root, "Progress", {0.0f, -0.42f}, {0.56f, 0.07f},
                                                Color::FromRgba8(242, 178, 51), 20);
    // Shown by the Building state of towers and huts; walls never show it.
    building.progressSlider->GetGameObject().SetActive(false);
}

// Makes the hidden delete button at the upper right of a hut or wall. It has a collider of its
// own, apart from the building's, and the owner link tells it which building it belongs to.
Ref<GameObject> DeleteObject(GameObject& root, Building& owner) {
    GameObject& button = Child(root, "Delete", {0.28f, 0.55f, 0.0f});
    Picture(button, "Icon", "hud/button_delete", {0.5f, 0.5f}, 30);
    button.AddComponent<BoxCollider2D>(Vector2{0.3f, 0.3f},
                                       Collider2D::Definition{.isStatic = true});
    button.AddComponent<DeleteButton>().owner = &owner;
    button.SetActive(false);
    return &button;
}

void BuildSpot(GameObject& root) {
    auto& spot = root.AddComponent<BuildingSpot>();
    // The collider spans a whole grid cell, unlike the 0.7 footprint of a building, and a spot
    // gets no navigation obstacle.
    auto& box = root.AddComponent<BoxCollider2D>(
        Vector2{SegmentManager::kCellSize, SegmentManager::kCellSize},
        Collider2D::Definition{.isStatic = true});
    spot.collider = &box;
    GameObject& on = Child(root, "BuildSpot");
    // The ground belongs to root rather than to a marker child, so it stays visible whichever
    // marker is switched. Its order of -45 puts it below the markers at -40.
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
    // Runs after BuildBase, and gets the tower component as well as the "Active" child to hang its
    // parts on.
    BuildTowerParts(root, tower, active);
    tower.buildingActive = &active;
}

void BuildHutTemplate(GameObject& root) {
    auto& hut = root.AddComponent<Hut>();
    BuildBase(root, hut, "town/building_scaffold", "town/building_rubble", kBuildingPivot);
    GameObject& active = Child(root, "Active");
    Picture(active, "Body", "town/hut", kBuildingPivot);
    // Both doors share one position and a bottom-centre pivot, so swapping them does not shift the
    // doorway. The hut starts with the open one.
    GameObject& open = Child(active, "DoorOpen", {0.0f, -0.22f, 0.0f});
    Picture(open, "Door", "town/hut_door_open", {0.5f, 0.0f}, 1);
    GameObject& closed = Child(active, "DoorClosed", {0.0f, -0.22f, 0.0f});
    Picture(closed, "Door", "town/hut_door_closed", {0.5f, 0.0f}, 1);
    closed.SetActive(false);
    hut.doorOpen = &open;
    hut.doorClosed = &closed;
    hut.buildingActive = &active;
    // The footprint reaches 0.35 below the centre, so the points at y -0.45 lie 0.1 outside it and
    // can be reached on foot, while the inside point at -0.1 is within it. Drop and wait sit 0.3
    // to either side of the outside point.
    hut.pointOutside = &Child(root, "PointOutside", {0.0f, -0.45f, 0.0f});
    hut.pointInside = &Child(root, "PointInside", {0.0f, -0.1f, 0.0f});
    hut.pointDrop = &Child(root, "PointDrop", {0.3f, -0.45f, 0.0f});
    hut.pointWait = &Child(root, "PointWait", {-0.3f, -0.45f, 0.0f});
    hut.deleteObject = DeleteObject(root, hut);
}

void BuildWallTemplate(GameObject& root) {
    auto& wall = root.AddComponent<Wall>();
    // The wall passes an ordinary wall picture where the other buildings pass a scaffold.
    BuildBase(root, wall, "walls/Wall2_Horizontal", "walls/wall_rubble", kWallPivot);
    GameObject& active = Child(root, "Active");
    // Makes one child per wall shape. The cast relies on the WallType values running from 0
    // without gaps, and the type's name serves as both child name and picture name, so renaming a
    // type means renaming its picture.
    for (int i = 0; i < kWallTypeCount; ++i) {
        const auto type = static_cast<WallType>(i);
        GameObject& variant = Child(active, WallTypeName(type));
        Picture(variant, "Stones", std::string("walls/") + WallTypeName(type), kWallPivot);
        const WallConnections c = ConnectionsOf(type);
        // The four connection flags are filled by position: left, top, right, bottom must match
        // the field order of the entry.
        wall.walls.push_back({&variant, type, c.left, c.top, c.right, c.bottom});
    }
    wall.buildingActive = &active;
    wall.deleteObject = DeleteObject(root, wall);
}

}  // namespace

// These names are the keys for creating the objects, so a renamed one must change wherever it is
// requested.
void RegisterBuildingTemplates(TemplateRegistry& templates) {
    templates.Register("BuildingSpot", BuildSpot);
    templates.Register("Tower", BuildTowerTemplate);
    templates.Register("Hut", BuildHutTemplate);
    templates.Register("Wall", BuildWallTemplate);
}

}  // namespace dusk::game
