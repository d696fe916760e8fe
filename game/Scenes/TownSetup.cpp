/*
 * Builds the town's object tree in the given world. AddTown registers the town templates and sizes
 * the navigation grid, then makes the camera, the map, the menu canvas and the managers. The
 * containers and the canvas are created before the managers, whose fields point at them. AddMap
 * lays the ground, the square and a scatter of scenery that comes out the same each time because
 * its generator has a fixed seed.
 */
#include "game/Scenes/TownSetup.h"

#include <cmath>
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
// With 96 nodes a side at half a cell each, the grid spans 48 cells each way around the origin.
constexpr float kNavNode = SegmentManager::kCellSize / 2;

// Returns the renderer so that a caller can still adjust it, as the scenery loop does with the
// pivot.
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

// The tiles cover x from -14 to 14 and y from -16 to 16: gx = -7 gives a centre at -13, and each
// tile reaches 1 unit either side of its centre. Scenery is scattered over 26 by 30 units, so its
// positions stay on that ground.
void AddMap(World& world) {
    GameObject& map = world.CreateObject("Map");
    GameObject& ground = world.CreateObject("Ground", &map);
    // The ground tile is 2 units and tiles seamlessly.
    for (int gy = -8; gy < 8; ++gy)
        for (int gx = -7; gx < 7; ++gx)
            Sprite(world, ground, "Tile", "town/ground", {gx * 2.0f + 1.0f, gy * 2.0f + 1.0f, 0},
                   -100, {2.0f, 2.0f});
    Sprite(world, map, "TownSquare", "town/square", {0, 0, 0}, -90, {3.0f, 4.4f});
    // Trees and fields stay off the spot grid, small props only off the town square;
    // their own generator keeps the map the same on every start without touching the
    // shared random draws.
    RandomGenerator scatter(20261222u);
    // Repeated entries act as weights: an even draw gives a tree three times in four, and a bush
    // two times in three.
    const char* large[] = {"town/tree", "town/tree", "town/tree", "town/field_crops"};
    const char* small[] = {"town/bush", "town/rock", "town/bush"};
    GameObject& scenery = world.CreateObject("Scenery", &map);
    // 160 is the number of tries, not of props, as positions on the square and most of those on
    // the grid are dropped.
    for (int i = 0; i < 160; ++i) {
        const float x = static_cast<float>(scatter.NextDouble() * 26.0 - 13.0);
        const float y = static_cast<float>(scatter.NextDouble() * 30.0 - 15.0);
        const bool onGrid = std::abs(x) < 4.6f && std::abs(y) < 5.4f;
        const bool onSquare = std::abs(x) < 1.9f && std::abs(y) < 2.6f;
        if (onSquare) continue;
        // The picture is drawn before the thinning test below, so a dropped grid position still
        // uses up its draw. Swapping the two lines would shift the later draws and change the
        // whole map.
        const char* sprite = onGrid ? small[scatter.Next(0, 3)] : large[scatter.Next(0, 4)];
        if (onGrid && i % 3 != 0) continue;  // sparser inside the grid
        // The low pivot puts the prop's foot, rather than its middle, on the scattered position.
        Sprite(world, scenery, "Prop", sprite, {x, y, 0}, 0).pivot = {0.5f, 0.15f};
    }
}

}  // namespace

void AddTown(World& world) {
    RegisterTownTemplates(world.Templates());
    GridGraph* graph = GridGraph::Of(world);
    // A graph the world already has is kept and configured anew, so anything holding it sees the
    // town's grid.
    if (!graph) graph = &world.AddService<GridGraph>();
    graph->ConfigureCentered({0.0f, 0.0f}, kNavNodes, kNavNodes, kNavNode);

    GameObject& cameraObject = world.CreateObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.orthographicSize = 5.0f;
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
    world.CreateObject("TownPointer").AddComponent<TownPointer>();

    GameObject& segmentObject = world.CreateObject("SegmentManager");
    segmentObject.AddComponent<SegmentManager>().spotContainer = &spots;

    GameObject& workerObject = world.CreateObject("WorkerManager");
    workerObject.AddComponent<WorkerManager>().workerContainer = &people;
}

}  // namespace dusk::game
