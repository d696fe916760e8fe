/*
 * Enters the sprite in its world's draw registry while it is enabled, and works out the size, box,
 * tint and flash from its fields, transform and property block. The box is built on the local
 * size, and Describe reports the same box and flash. Nothing here draws.
 */
#include "engine/graphics/SpriteRenderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/DrawRegistry.h"
#include "engine/graphics/TextureCache.h"

namespace dusk {

SpriteRenderer::SpriteRenderer() {
    // Joining fetches the registry through Of, while leaving accepts a world that has no registry
    // service and then does nothing.
    FollowEnabledState([this](bool on) {
        if (on)
            DrawRegistry::Of(GetWorld()).Join(*this);
        else if (auto* registry = GetWorld().GetService<DrawRegistry>())
            registry->Leave(*this);
    });
}

Vector2 SpriteRenderer::LocalSize() const {
    // One non-zero side is enough for `size` to be used as it stands, so {2, 0} gives a sprite of
    // no height.
    if (size.x != 0.0f || size.y != 0.0f) return size;
    if (sprite.empty()) return {};
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    // The picture last drawn knows its size: no look-up by name each frame.
    if (_texture.generation != 0 && _texture.path == sprite) return _texture.info.size / ppu;
    return TextureCache::LookUp(sprite).size / ppu;
}

RectF SpriteRenderer::Bounds() const {
    Vector2 s = LocalSize();
    const Transform& t = GetTransform();
    // A 2×1 sprite with pivot (0.5, 0.5) runs from (-1, -0.5) to (1, 0.5). All four corners are
    // transformed because under rotation any of them can be the extreme one.
    float x0 = -pivot.x * s.x, y0 = -pivot.y * s.y;
    Vector3 corners[4] = {t.TransformPoint({x0, y0}), t.TransformPoint({x0 + s.x, y0}),
                          t.TransformPoint({x0, y0 + s.y}), t.TransformPoint({x0 + s.x, y0 + s.y})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vector3& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Color SpriteRenderer::EffectiveColor() const {
    Color c = color;
    if (!_block.IsEmpty()) {
        c = c * _block.GetColor(MaterialPropertyBlock::kColor, Color::White());
        c.a *= std::clamp(_block.GetFloat(MaterialPropertyBlock::kAlpha, 1.0f), 0.0f, 1.0f);
    }
    return c;
}

float SpriteRenderer::FlashAmount() const {
    return std::clamp(_block.GetFloat(MaterialPropertyBlock::kFlashAmount, 0.0f), 0.0f, 1.0f);
}

void SpriteRenderer::Describe(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["color"] = {color.r, color.g, color.b, color.a};
    out["sortingOrder"] = sortingOrder;
    RectF b = Bounds();
    out["bounds"] = {b.x, b.y, b.w, b.h};
    if (float f = FlashAmount(); f > 0.0f) out["flash"] = f;
}

}  // namespace dusk
