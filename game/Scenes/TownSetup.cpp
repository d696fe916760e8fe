#include "game/Scenes/TownSetup.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/navigation/GridGraph.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/Buildings/BuildingManager.h"
#include "game/Buildings/TownPointer.h"
#include "game/Characters/WorkerManager.h"
#include "game/Obstacles/SegmentManager.h"
#include "game/Scenes/TownTemplates.h"

namespace dusk::game {

namespace {

constexpr float kPixelsPerUnit = 128.0f;
// The walkable map around the town, in navigation nodes of half a spot.
constexpr int kNavNodes = 96;
constexpr float kNavNode = SegmentManager::kCellSize / 2;

SpriteRenderer& Sprite(World& world, GameObject& parent, const char* name, std::string sprite,
                       Vector3 at, int order, Vector2 size = {}) {
    GameObject& object = world.CreateObject(name, &parent);
    object.transform.SetLocalPosition(at);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.pixelsPerUnit = kPixelsPerUnit;
    renderer.sortingOrder = order;
    renderer.size = size;
    return renderer;
}

void AddMap(World& world) {
    GameObject& map = world.CreateObject("Map");
    Sprite(world, map, "Ground", "town/placeholder/ground", {0, 0, 0}, -100, {40.0f, 40.0f});
    Sprite(world, map, "TownSquare", "town/placeholder/square", {0, 0, 0}, -90, {3.3f, 4.6f});
    // Scenery stays clear of the spot grid; its own generator keeps the map the same
    // on every start without touching the shared random draws.
    RandomGenerator scatter(20261222u);
    const char* kinds[] = {"town/placeholder/tree", "town/placeholder/tree",
                           "town/placeholder/bush", "town/placeholder/rock"};
    GameObject& scenery = world.CreateObject("Scenery", &map);
    for (int i = 0; i < 90; ++i) {
        const float x = static_cast<float>(scatter.NextDouble() * 24.0 - 12.0);
        const float y = static_cast<float>(scatter.NextDouble() * 30.0 - 15.0);
        if (x > -4.8f && x < 4.8f && y > -5.6f && y < 5.6f) continue;
        Sprite(world, scenery, "Prop", kinds[scatter.Next(0, 4)], {x, y, 0}, 0).pivot = {0.5f,
                                                                                         0.1f};
    }
}

}  // namespace

void AddTown(World& world) {
    RegisterTownTemplates(world.Templates());
    GridGraph* graph = GridGraph::Of(world);
    if (!graph) graph = &world.AddService<GridGraph>();
    graph->ConfigureCentered({0.0f, 0.0f}, kNavNodes, kNavNodes, kNavNode);

    GameObject& cameraObject = world.CreateObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 4.6f;
    camera.backgroundColor = Color::FromRgba8(88, 99, 58);

    AddMap(world);

    GameObject& canvasObject = world.CreateObject("TownCanvas");
    canvasObject.AddComponent<RectTransform>().Stretch();
    canvasObject.AddComponent<Canvas>().sortingOrder = 10;

    GameObject& town = world.CreateObject("Town");
    GameObject& spots = world.CreateObject("Spots", &town);
    GameObject& buildings = world.CreateObject("Buildings", &town);
    GameObject& people = world.CreateObject("Farmers", &town);

    GameObject& managerObject = world.CreateObject("BuildingManager");
    auto& manager = managerObject.AddComponent<BuildingManager>();
    manager.buildingContainer = &buildings;
    manager.menuCanvas = &canvasObject;
    managerObject.AddComponent<TownPointer>();

    GameObject& segmentObject = world.CreateObject("SegmentManager");
    segmentObject.AddComponent<SegmentManager>().spotContainer = &spots;

    GameObject& workerObject = world.CreateObject("WorkerManager");
    workerObject.AddComponent<WorkerManager>().workerContainer = &people;
}

}  // namespace dusk::game
