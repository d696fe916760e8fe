/*
 * Makes the child objects and sprite renderers that template builders are put together from:
 * Picture creates a child and hands it to PictureOn, which adds and fills the renderer.
 */
#include "game/Scenes/TemplateParts.h"

#include "engine/core/World.h"
#include "engine/graphics/SpriteRenderer.h"

namespace dusk::game::TemplateParts {

SpriteRenderer& PictureOn(GameObject& object, const std::string& sprite, Vector2 pivot, int order) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.pixelsPerUnit = kPixelsPerUnit;
    renderer.pivot = pivot;
    renderer.sortingOrder = order;
    return renderer;
}

SpriteRenderer& Picture(GameObject& parent, const char* name, const std::string& sprite,
                        Vector2 pivot, int order) {
    return PictureOn(parent.GetWorld().CreateObject(name, &parent), sprite, pivot, order);
}

GameObject& Child(GameObject& parent, const char* name, Vector3 local) {
    GameObject& object = parent.GetWorld().CreateObject(name, &parent);
    // The offset is local, so the child keeps its place beside `parent` wherever the finished
    // object is moved.
    object.transform.SetLocalPosition(local);
    return object;
}

}  // namespace dusk::game::TemplateParts
