#include "game/Managers/LootManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/RenderService.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/Buildings/TownAccess.h"
#include "game/Characters/EnemyManager.h"
#include "game/Characters/Indicators/CoinIndicator.h"
#include "game/Characters/LootBag.h"
#include "game/Data/EnemyData.h"
#include "game/Data/SettingsData.h"
#include "game/Extensions/SetupSingleton.h"
#include "game/Managers/ObjectPoolManager.h"
#include "game/Managers/SoundManager.h"

namespace dusk::game {

namespace {
// A label rises for 1.2 s and a farmer pays at most every few seconds: a quarter of
// the population at once is a crowd's worst, the rest covers kills and workers.
constexpr int kSpareLabels = 16;
// Bags lie until a worker takes them or their waves pass: the pool starts with what a
// busy wave leaves on the map, so the first drops of a run make no objects.
constexpr int kBagsAtStart = 32;
// A bag's drop squashes it from 0.6 to 1.1 of its size and its fade shrinks it to 0.6:
// the pictures are asked for in steps finer than the cache's 25 %, so every size
// drawn on the way is made.
constexpr float kSmallestScale = 0.6f;
constexpr float kLargestScale = 1.1f;
constexpr float kScaleStep = 1.2f;

// The draw includes 1.0, so a chance of 1 must be taken as certain on its own.
bool Chance(float chance, float draw) {
    return chance >= 1.0f || chance > draw;
}
}  // namespace

void LootManager::Awake() {
    if (!SetupSingleton(this, Instance, false)) return;
    _lootBags.clear();
    _lootBags.reserve(64);
}

void LootManager::Start() {
    if (Instance.Get() != this) return;
    MakeLabels();
    MakeBags();
    PrepareForView();
    // At Start, not when the scene is built: the scene's managers wake only once the
    // whole scene exists, so the enemy manager is not there to hook into before.
    EnemyManager* enemies = EnemyManager::Instance.Get();
    if (!enemies) {
        Log::Warning("Loot", "no enemy manager; kills drop no bags and show no labels");
        return;
    }
    // Through the single instance at call time: the hooks outlive neither manager.
    enemies->hooks.dropBag = [](Vector3 at, float boneReward, const EnemyData& data) {
        if (LootManager* manager = Instance.Get())
            manager->DropBag(at, boneReward, data.lootChance, data.lootBoltChance,
                             data.lootBoneValueMin, data.lootBoneValueMax);
    };
    enemies->hooks.coinIndicator = [](Vector3 at, float bones) {
        if (LootManager* manager = Instance.Get()) manager->SetupCoinIndicator(at, bones);
    };
}

void LootManager::MakeLabels() {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    if (!pool || !coinIndicatorTemplate) return;
    const SettingsData* settings = TownSettings();
    const int population = settings ? settings->populationLimit : SettingsData{}.populationLimit;
    const int count = kSpareLabels + std::max(0, population) / 4;
    _labels.reserve(static_cast<size_t>(count));
    const ObjectPoolItem item{coinIndicatorTemplate, container, 0};
    while (static_cast<int>(_labels.size()) < count) {
        CoinIndicator* label = pool->AddObject(item).GetComponent<CoinIndicator>();
        if (!label) {
            Log::Warning("Loot", "the label template has no label; no amounts are shown");
            _labels.clear();
            return;
        }
        _labels.push_back(label);
    }
    // Shown all at once and hidden again before any frame draws them: what a label's
    // first showing sets up (its animator's tables, the world's lists at their peak)
    // is made now, not in a battle frame.
    for (const Ref<CoinIndicator>& label : _labels) label->GetGameObject().SetActive(true);
    if (!_labels.empty()) KeepPictures(_labels.front()->GetGameObject(), 1.0f, 1.0f);
    for (const Ref<CoinIndicator>& label : _labels) label->GetGameObject().SetActive(false);
}

void LootManager::OnDestroy() {
    if (Instance.Get() != this) return;
    if (EnemyManager* enemies = EnemyManager::Instance.Get()) {
        enemies->hooks.dropBag = nullptr;
        enemies->hooks.coinIndicator = nullptr;
    }
}

void LootManager::MakeBags() {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    if (!pool || !bagTemplate) return;
    const ObjectPoolItem item{bagTemplate, container, 0};
    std::vector<GameObject*> bags;
    bags.reserve(kBagsAtStart);
    for (int i = 0; i < kBagsAtStart; ++i) bags.push_back(&pool->AddObject(item));
    // As for the labels: a bag's first showing (its animator's tables, its listeners) is
    // set up now, not in the frame of the first kill that drops one.
    for (GameObject* bag : bags) bag->SetActive(true);
    if (!bags.empty()) KeepPictures(*bags.front(), kSmallestScale, kLargestScale);
    for (GameObject* bag : bags) bag->SetActive(false);
}

void LootManager::KeepPictures(const GameObject& object, float smallest, float largest) {
    std::vector<SpriteRenderer*> pictures;
    object.GetComponentsInChildren(pictures, true);
    for (SpriteRenderer* picture : pictures) {
        if (picture->sprite.empty()) continue;
        const Vector3 rest = picture->GetTransform().LossyScale();
        const Vector2 local = picture->LocalSize();
        _pictures.push_back(
            {picture, {std::abs(local.x * rest.x), std::abs(local.y * rest.y)}, smallest, largest});
    }
}

void LootManager::Update() {
    PrepareForView();
}

void LootManager::PrepareForView() {
    RenderService* render = GetWorld().GetService<RenderService>();
    const Camera* camera = Camera::Main();
    if (!render || !camera) return;
    // The view zooms (the start's hint, a saved zoom, a pinch): the pictures follow it
    // as drawn sprites do, so the first kill that drops a bag does not read and
    // rasterise them in a battle frame.
    const float ppu = camera->PixelsPerUnit(Screen::Size());
    if (ppu == _preparedPixelsPerUnit) return;
    _preparedPixelsPerUnit = ppu;
    for (const Picture& p : _pictures) {
        const SpriteRenderer* picture = p.renderer.Get();
        if (!picture || picture->sprite.empty()) continue;
        const Vector2 size = p.size * ppu;
        for (float scale = p.smallest; scale < p.largest; scale *= kScaleStep)
            render->Textures().Get(picture->sprite, size.x * scale, size.y * scale);
        render->Textures().Get(picture->sprite, size.x * p.largest, size.y * p.largest);
    }
}

GameObject* LootManager::TakeFromPool(const Template& what) {
    ObjectPoolManager* pool = ObjectPoolManager::Instance.Get();
    if (!pool) return nullptr;
    const bool known =
        std::any_of(pool->itemsToPool.begin(), pool->itemsToPool.end(),
                    [&](const ObjectPoolItem& i) { return i.objectToPool == &what; });
    if (!known) pool->itemsToPool.push_back({&what, container, 0});
    return pool->GetPooledObject(what.name);
}

void LootManager::DropBag(Vector3 position, float boneReward, float lootChance,
                          float lootBoltChance, float lootBoneValueMin, float lootBoneValueMax) {
    if (!Chance(lootChance, Random::Range(0.0f, 1.0f))) return;
    float bones = 0.0f;
    float bolts = 0.0f;
    if (lootBoltChance > 0.0f && Chance(lootBoltChance, Random::Range(0.0f, 1.0f))) {
        bolts = 1.0f;
    } else {
        const float v = Random::Range(lootBoneValueMin, lootBoneValueMax);
        // Single precision, halves to the even neighbour (the default rounding mode).
        bones = std::nearbyint(v * boneReward);
    }
    if (!bagTemplate) {
        Log::Warning("Loot", "no bag template; the loot is lost");
        return;
    }
    GameObject* object = TakeFromPool(*bagTemplate);
    LootBag* bag = object ? object->GetComponent<LootBag>() : nullptr;
    if (!bag) return;
    bag->Setup(bones, bolts, {position.x, position.y, 0.0f});
    _lootBags.push_back(bag);
}

LootBag* LootManager::FindClosestLootBag(const Transform& transform) const {
    const Vector3 from = transform.Position();
    LootBag* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<LootBag>& ref : _lootBags) {
        LootBag* bag = ref.Get();
        if (!bag || bag->IsAssigned()) continue;
        const Vector3 p = bag->GetTransform().Position();
        const float d = std::hypot(p.x - from.x, p.y - from.y);
        if (d < bestDistance) {
            best = bag;
            bestDistance = d;
        }
    }
    return best;
}

void LootManager::SetupCoinIndicator(Vector3 position, float bones) {
    if (!coinIndicatorTemplate) return;
    // Labels lost with the scene's end or never made (no pool at start) come from the
    // pool as before.
    std::erase_if(_labels, [](const Ref<CoinIndicator>& r) { return !r; });
    if (_labels.empty()) {
        GameObject* object = TakeFromPool(*coinIndicatorTemplate);
        if (CoinIndicator* label = object ? object->GetComponent<CoinIndicator>() : nullptr)
            label->Setup(position, bones);
        return;
    }
    // In turn, so the label taken is always the one shown longest ago.
    _nextLabel %= _labels.size();
    _labels[_nextLabel++]->Setup(position, bones);
}

void LootManager::RemoveBag(LootBag& bag) {
    std::erase_if(_lootBags, [&](const Ref<LootBag>& r) { return !r || r.Get() == &bag; });
}

void LootManager::PlaySound(std::string_view id) const {
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySoundClip(std::string(id));
}

void LootManager::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["bags"] = _lootBags.size();
}

}  // namespace dusk::game
