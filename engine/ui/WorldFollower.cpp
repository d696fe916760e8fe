/*
 * Projects a followed object through the main camera and writes the result as this element's
 * anchored position, keeping in _shown whether the last attempt succeeded.
 */
#include "engine/ui/WorldFollower.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"

namespace dusk {

bool WorldFollower::Place(const RectF& parent, Vector2 parentScale, float pixelsPerUnit,
                          SizeI screen) {
    // Cleared first, so that an early return leaves the element reported as hidden.
    _shown = false;
    GameObject* t = target.Get();
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    Camera* camera = Camera::Main();
    if (!t || !t->ActiveInHierarchy() || !rt || !camera || pixelsPerUnit <= 0.0f) return false;
    Vector3 world = t->transform.Position();
    Vector3 s = camera->WorldToScreenPoint(
        Vector3{world.x + worldOffset.x, world.y + worldOffset.y, world.z}, screen);
    // Pixels become canvas units before screenOffset is added: at 2 pixels per unit, a screen x of
    // 300 gives 150 plus screenOffset.x.
    Vector2 canvas{s.x / pixelsPerUnit + screenOffset.x, s.y / pixelsPerUnit + screenOffset.y};
    // Anchored at the parent's bottom-left corner, so the position is just the distance
    // from it in the parent's (scaled) units.
    rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
    // A parent scale near zero counts as 1, as dividing by it would throw the element far away or
    // to infinity.
    float sx = std::abs(parentScale.x) > 1e-6f ? parentScale.x : 1.0f;
    float sy = std::abs(parentScale.y) > 1e-6f ? parentScale.y : 1.0f;
    rt->anchoredPosition = {(canvas.x - parent.x) / sx, (canvas.y - parent.y) / sy};
    _shown = true;
    return true;
}

void WorldFollower::Describe(nlohmann::json& out) const {
    out["target"] = target ? target->Name() : "";
    out["shown"] = _shown;
}

}  // namespace dusk
