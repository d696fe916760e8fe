#pragma once
// Small pieces the game's templates are made of: a named child and a picture.
#include <string>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace dusk {
class GameObject;
class SpriteRenderer;
}  // namespace dusk

namespace dusk::game::TemplateParts {

/// Pictures are drawn at 128 SVG pixels per world unit.
inline constexpr float kPixelsPerUnit = 128.0f;

/// A picture of `sprite` on `object` itself, so the object's own transform moves and turns it.
SpriteRenderer& PictureOn(GameObject& object, const std::string& sprite, Vector2 pivot, int order);
/// A child `name` of `parent` carrying a picture of `sprite` at that pivot and order.
SpriteRenderer& Picture(GameObject& parent, const char* name, const std::string& sprite,
                        Vector2 pivot = {0.5f, 0.5f}, int order = 0);
/// An empty child `name` of `parent` at a local position.
GameObject& Child(GameObject& parent, const char* name, Vector3 local = {});

}  // namespace dusk::game::TemplateParts
