/*
 * Draws a bar in the world from two sprites: a back on the root object and a fill on a child above
 * it. Create builds both and hands the fill's renderer to the bar; SetFill then changes only that
 * renderer's width and whether it shows.
 */
#include "game/Buildings/WorldBar.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk::game {

namespace {
constexpr const char* kBackSprite = "hud/bar_back";
constexpr const char* kFillSprite = "hud/bar_fill";
constexpr float kFrame = 0.025f;  // the back shows this much round the fill
}  // namespace

WorldBar& WorldBar::Create(GameObject& parent, const char* name, Vector2 local, Vector2 size,
                           Color fill, int sortingOrder) {
    World& world = parent.GetWorld();
    GameObject& root = world.CreateObject(name, &parent);
    root.transform.SetLocalPosition({local.x, local.y, 0.0f});
    auto& bar = root.AddComponent<WorldBar>();
    bar._size = size;

    auto& back = root.AddComponent<SpriteRenderer>();
    back.sprite = kBackSprite;
    // A fill of 1.0 by 0.1 gets a back of 1.05 by 0.15.
    back.size = {size.x + 2 * kFrame, size.y + 2 * kFrame};
    back.sortingOrder = sortingOrder;

    GameObject& fillObject = world.CreateObject("Fill", &root);
    // This offset and the left-centre pivot keep the fill's left edge still while its width
    // changes: a bar of width 1 that is half full spans −0.5 to 0.
    fillObject.transform.SetLocalPosition({-size.x / 2, 0.0f, 0.0f});
    auto& fillRenderer = fillObject.AddComponent<SpriteRenderer>();
    fillRenderer.sprite = kFillSprite;
    fillRenderer.size = size;
    fillRenderer.pivot = {0.0f, 0.5f};
    fillRenderer.color = fill;
    fillRenderer.sortingOrder = sortingOrder + 1;
    bar._fillRenderer = &fillRenderer;
    return bar;
}

void WorldBar::SetFill(float amount) {
    // NaN is caught first because std::clamp would let it through; an amount of 1.4 becomes 1.
    _fill = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (SpriteRenderer* fill = _fillRenderer.Get()) {
        fill->size = {_size.x * _fill, _size.y};
        // A zero size means "the picture's own size", so an empty bar hides its fill.
        fill->SetEnabled(_fill > 0.0f);
    }
}

void WorldBar::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    // Reports the value after clamping, not the amount asked for.
    out["fill"] = _fill;
}

}  // namespace dusk::game
