#include "game/Scenes/TemplateParts.h"

#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk::game::TemplateParts {

SpriteRenderer& Picture(GameObject& parent, const char* name, const std::string& sprite,
                        Vector2 pivot, int order) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.pixelsPerUnit = kPixelsPerUnit;
    renderer.pivot = pivot;
    renderer.sortingOrder = order;
    return renderer;
}

GameObject& Child(GameObject& parent, const char* name, Vector3 local) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    object.transform.SetLocalPosition(local);
    return object;
}

}  // namespace dusk::game::TemplateParts
