/*
 * Shows every zombie look side by side for comparison by eye. The builder sets up camera, ground,
 * navigation grid, pool and enemy manager without waves, then gathers one record per look and a
 * name for each. The dropdown's index selects from those two lists, so they have to grow together.
 * The buttons call the scene component, which spawns or kills through the enemy manager and then
 * refreshes the count.
 */
#include "game/Scenes/EnemyTestScene.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TextureCache.h"
#include "engine/navigation/GridGraph.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/Characters/Enemy.h"
#include "game/Characters/EnemyManager.h"
#include "game/Data/GameDataReader.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Scenes/EnemySetup.h"
#include "game/Scenes/EnemyTemplates.h"

namespace dusk::game {

namespace {

// Must match the truck's place in EnemyTemplateNames.
constexpr int kTruckPrefab = 5;

// The group's first record of the built-in configuration, or a plain one.
std::vector<EnemyData> BuiltInRecords() {
    // The records are returned by value, because the document they come from is dropped at the end
    // of this function. A missing or unreadable file gives an empty list.
    std::ifstream in(TextureCache::DefaultAssetsRoot() + "/data.json");
    std::stringstream text;
    text << in.rdbuf();
    GameDataReadResult read = GameDataReader::Read(text.str());
    if (read.document && read.document->gameData && read.document->gameData->enemies)
        return *read.document->gameData->enemies;
    return {};
}

// A negative prefab accepts any. With no match, a plain record is made up, so each look can be
// shown even without a configuration.
EnemyData LookRecord(const std::vector<EnemyData>& records, int group, int prefab) {
    for (const EnemyData& r : records)
        if (static_cast<int>(r.group) == group && (prefab < 0 || r.prefab == prefab)) return r;
    EnemyData plain;
    plain.group = static_cast<ZombieGroup>(group);
    // A request for any prefab falls back to index 0, the basic zombie.
    plain.prefab = prefab < 0 ? 0 : prefab;
    plain.health = 30;
    plain.speed = 0.45f;
    plain.sizeMin = plain.sizeMax = 1;
    return plain;
}

GameObject& Element(World& world, const char* name, GameObject& parent, Vector2 anchor,
                    Vector2 size) {
    GameObject& object = world.CreateObject(name, &parent);
    auto& rect = object.AddComponent<RectTransform>();
    // With both anchors on one point the element keeps its fixed size and sits at that share of
    // the parent: {0.5, 0.93} is centred near the top.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    return object;
}

Label& Text(World& world, GameObject& parent, const std::string& text, float size) {
    GameObject& object = world.CreateObject("Text", &parent);
    // The text fills its parent, so the parent's size decides the area it has.
    object.AddComponent<RectTransform>().Stretch();
    auto& label = object.AddComponent<Label>();
    label.SetText(text);
    label.fontSize = size;
    return label;
}

Button& MakeButton(World& world, GameObject& canvas, const char* name, const char* text,
                   Vector2 anchor) {
    GameObject& object = Element(world, name, canvas, anchor, {320, 120});
    object.AddComponent<Image>().color = Color::FromRgba8(92, 184, 58);
    auto& button = object.AddComponent<Button>();
    Text(world, object, text, 48).color = Color::FromRgba8(27, 23, 38);
    return button;
}

void Build(Scene&) {
    World& world = World::Current();
    // Has to come before the template lookups below, which would otherwise find nothing.
    RegisterEnemies(world);
    auto* graph = GridGraph::Of(world);
    // A graph the world already has is reused and set up anew.
    if (!graph) graph = &world.AddService<GridGraph>();
    // 60 cells of 0.385 make a square of 23.1 units, far more than the camera shows.
    graph->ConfigureCentered({0.0f, 0.0f}, 60, 60, 0.385f);

    GameObject& cameraObject = world.CreateObject("MainCamera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<Camera>();
    // Half the visible height, so 6.4 units are in view from top to bottom.
    camera.orthographicSize = 3.2f;
    camera.backgroundColor = Color::FromRgba8(88, 99, 58);
    GameObject& ground = world.CreateObject("Ground");
    for (int y = -3; y < 3; ++y)
        for (int x = -2; x < 2; ++x) {
            GameObject& tile = world.CreateObject("Tile", &ground);
            // The half-tile shift puts the centres at -3 to 3 across and -5 to 5 up. With tiles 2
            // units wide the ground covers -4 to 4 and -6 to 6, more than the view's height.
            tile.transform.SetPosition({x * 2.0f + 1.0f, y * 2.0f + 1.0f, 0.0f});
            auto& sprite = tile.AddComponent<SpriteRenderer>();
            sprite.sprite = "town/ground";
            sprite.size = {2.0f, 2.0f};
            sprite.sortingOrder = -100;
        }

    world.CreateObject("Pool").AddComponent<ObjectPoolManager>();
    // Wired by hand and not through AddEnemies, which would also bring a wave manager and its
    // spawning.
    GameObject& managerObject = world.CreateObject("EnemyManager");
    auto& manager = managerObject.AddComponent<EnemyManager>();
    manager.enemyContainer = &world.CreateObject("Enemies");
    for (const std::string& name : EnemyTemplateNames())
        manager.enemyPrefab.push_back(world.Templates().Find(name));
    manager.prefabProjectile = world.Templates().Find(kProjectileTemplate);
    manager.prefabCriticalIndicator = world.Templates().Find(kCriticalTemplate);

    GameObject& root = world.CreateObject("EnemyTestScene");
    auto& scene = root.AddComponent<EnemyTestScene>();
    const std::vector<EnemyData> records = BuiltInRecords();
    for (int g = 0; g < ZombieGroupCount; ++g) {
        // Group 0 asks for prefab 0 by number, because the truck is looked up in the same group
        // with prefab 5 and could otherwise be found first. Other groups take their first record.
        scene.looks.push_back(LookRecord(records, g, g == 0 ? 0 : -1));
        scene.lookNames.emplace_back(ZombieGroupName(static_cast<ZombieGroup>(g)));
    }
    scene.looks.push_back(LookRecord(records, 0, kTruckPrefab));
    scene.lookNames.emplace_back("Truck");
    // The flag carrier is a look of its own to the eye.
    for (const EnemyData& r : records)
        if (r.flag) {
            // The first record with a flag is enough. Without one, the list has no such entry.
            scene.looks.push_back(r);
            scene.lookNames.emplace_back("Flag");
            break;
        }

    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>().Stretch();
    canvasObject.AddComponent<Canvas>().sortingOrder = 10;
    GameObject& pick = Element(world, "Group", canvasObject, {0.5f, 0.93f}, {640, 110});
    pick.AddComponent<Image>().color = Color::FromRgba8(244, 230, 200);
    auto& dropdown = pick.AddComponent<Dropdown>();
    // Assigned after the last name is added, so the dropdown's positions agree with the looks.
    dropdown.options = scene.lookNames;
    Label& caption = Text(world, pick, "", 52);
    caption.color = Color::FromRgba8(107, 74, 43);
    dropdown.captionText = &caption;
    // Comes after the caption is linked, so that the first option's name can appear in it.
    dropdown.RefreshShownValue();
    scene.choice = &dropdown;
    MakeButton(world, canvasObject, "Spawn", "Spawn", {0.18f, 0.06f})
        .onClick.AddListener([s = &scene] { s->SpawnChosen(); });
    MakeButton(world, canvasObject, "SpawnAll", "Every look", {0.5f, 0.06f})
        .onClick.AddListener([s = &scene] { s->SpawnEveryLook(); });
    MakeButton(world, canvasObject, "Kill", "Kill all", {0.82f, 0.06f})
        .onClick.AddListener([s = &scene] { s->KillAll(); });
    GameObject& statusObject = Element(world, "Status", canvasObject, {0.5f, 0.85f}, {900, 70});
    // The label may stay empty until the first button press, as ShowCount is what writes to it.
    scene.status = &Text(world, statusObject, "", 40);
}

}  // namespace

void EnemyTestScene::Register(SceneManager& scenes) {
    // A repeated call leaves the earlier registration in place.
    if (!scenes.IsRegistered(kName)) scenes.Register(kName, Build);
}

void EnemyTestScene::SpawnChosen() {
    EnemyManager* manager = EnemyManager::Instance.Get();
    // With no looks there is nothing to index, so an empty list ends the call here.
    if (!manager || !choice || looks.empty()) return;
    const int i = choice->Value();
    // A random place near the middle keeps repeated spawns from piling up on one point.
    const Vector3 at{Random::Range(-1.2f, 1.2f), Random::Range(-1.5f, 1.5f), 0.0f};
    manager->SpawnEnemyAt(looks[i], at, 0, EnemyBehavior::Random);
    ShowCount();
}

void EnemyTestScene::SpawnEveryLook() {
    EnemyManager* manager = EnemyManager::Instance.Get();
    if (!manager) return;
    constexpr int kColumns = 4;
    for (size_t i = 0; i < looks.size(); ++i) {
        // Fills rows of four from the top left. Look 5 falls in column 1 and row 1, which gives x
        // = -0.4 and y = 0.9.
        const float x = -1.2f + 0.8f * static_cast<float>(i % kColumns);
        const float y = 1.9f - 1.0f * static_cast<float>(i / kColumns);
        // A spawn may return null; its place in the grid then stays empty and the others do not
        // move up.
        if (Enemy* e = manager->SpawnEnemyAt(looks[i], {x, y, 0.0f}, 0, EnemyBehavior::Passive))
            e->DisableMove();  // they stand in their places to be compared
    }
    ShowCount();
}

void EnemyTestScene::KillAll() {
    // Inactive and dead zombies are skipped, so pooled ones are not hit. A blow equal to the
    // remaining health goes through the normal hit path, not straight to removal.
    if (EnemyManager* manager = EnemyManager::Instance.Get())
        for (const Ref<Enemy>& e : manager->Enemies())
            if (e && e->GetGameObject().ActiveInHierarchy() && e->IsAlive())
                e->Hit(e->Health(), true);
    ShowCount();
}

void EnemyTestScene::ShowCount() {
    const EnemyManager* manager = EnemyManager::Instance.Get();
    // Counts living zombies as the manager reports them; without a label or manager the call does
    // nothing.
    if (status && manager) status->SetText(fmt::format("{} zombies", manager->AliveEnemies()));
}

}  // namespace dusk::game
