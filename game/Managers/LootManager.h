#pragma once
// The loot on the map: drops bags where zombies die (by the chances of their
// record), knows which bags lie unclaimed for the workers, and places the
// floating amount labels. Bags and labels come from the object pool; the labels
// are made at start, enough for the whole population, and handed out in turn; some
// bags are made at start too, and the pool grows only past them.
// A scene singleton of the game scene.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace dusk {
class SpriteRenderer;
class Transform;
struct Template;
}  // namespace dusk

namespace dusk::game {

class CoinIndicator;
class LootBag;

class LootManager : public Component {
public:
    static inline Ref<LootManager> Instance;

    const Template* bagTemplate = nullptr;
    const Template* coinIndicatorTemplate = nullptr;
    /// Parent of pooled bags and labels; none = the scene root.
    Ref<GameObject> container;

    /// Maybe drops a bag at (x, y) of `position` (see the drop rules).
    void DropBag(Vector3 position, float boneReward, float lootChance, float lootBoltChance,
                 float lootBoneValueMin, float lootBoneValueMax);
    /// The closest bag nobody has claimed; ties keep the earlier drop; none without one.
    LootBag* FindClosestLootBag(const Transform& transform) const;
    /// Shows `bones` at `position` on the next label in turn; when every label is still
    /// rising, the oldest starts over rather than the pool growing in play.
    void SetupCoinIndicator(Vector3 position, float bones);
    void RemoveBag(LootBag& bag);
    void PlaySound(std::string_view id) const;

    const std::vector<Ref<LootBag>>& LootBags() const { return _lootBags; }
    size_t LabelCount() const { return _labels.size(); }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    GameObject* TakeFromPool(const Template& what);
    void MakeLabels();
    void MakeBags();
    /// A bag's or label's pictures, to be made ahead between `smallest` and `largest`
    /// times their size at rest.
    void KeepPictures(const GameObject& object, float smallest, float largest);
    /// Asks the texture cache for the kept pictures at every size the view draws them,
    /// when the view's zoom changed since the last time.
    void PrepareForView();

    std::vector<Ref<LootBag>> _lootBags;
    std::vector<Ref<CoinIndicator>> _labels;
    struct Picture {
        Ref<SpriteRenderer> renderer;
        Vector2 size;  // world units at rest
        float smallest = 1.0f, largest = 1.0f;
    };
    std::vector<Picture> _pictures;
    float _preparedPixelsPerUnit = 0.0f;
    size_t _nextLabel = 0;
};

}  // namespace dusk::game
