/*
 * Draws a sprite or plain colour as one quad, a cropped quad or a triangle fan. Draw first settles
 * the tint and the final rect, then fetches the texture at that size, so the aspect fit has to
 * come before the fetch. Partial horizontal and vertical fills trim the quad and its source
 * together; a partial radial fill hands over to a fan built in static buffers that are refilled on
 * each call.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextureCache.h"
#include "engine/ui/RectTransform.h"

namespace dusk {

namespace {
constexpr float kPi = 3.14159265358979f;

// Direction of `degrees` measured clockwise from straight up, in the renderer's
// top-down space.
Vector2 Direction(float degrees) {
    // Up is -y in this space, hence the minus on the cosine: 0 degrees gives {0, -1} and 90 gives
    // {1, 0}.
    float r = degrees * kPi / 180.0f;
    return {std::sin(r), -std::cos(r)};
}

// Wraps into 0 up to 360. std::fmod keeps the sign of its input, so -90 stays -90 and needs the
// added turn to become 270.
float Normalise(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}
}  // namespace

void Image::SetNativeSize() {
    if (sprite.empty()) return;
    if (auto* rt = GetGameObject().GetComponent<RectTransform>())
        rt->sizeDelta = TextureCache::LookUp(sprite).size;
}

void Image::Draw(UiDrawContext& context, const RectF& area) {
    Color tint = DrawColor(context);
    // Besides saving work, this keeps zero sizes away from the divisions by rect.w and rect.h in
    // DrawRadial.
    if (tint.a <= 0.0f || area.w <= 0.0f || area.h <= 0.0f) return;
    RectF rect = area;
    if (preserveAspect && !sprite.empty()) {
        Vector2 s = TextureCache::LookUp(sprite).size;
        if (s.x > 0.0f && s.y > 0.0f) {
            // The smaller ratio makes both sides fit: a 50x50 picture in a 200x100 area gets k =
            // 2, so it is drawn 100x100 and moved right by 50.
            float k = std::min(area.w / s.x, area.h / s.y);
            rect = {area.x + (area.w - s.x * k) * 0.5f, area.y + (area.h - s.y * k) * 0.5f, s.x * k,
                    s.y * k};
        }
    }
    const Texture* texture =
        sprite.empty() ? nullptr : &context.textures.Get(sprite, rect.w, rect.h);
    TextureDraw d;
    d.texture = texture;
    d.dest = rect;
    d.color = tint;
    if (type == Type::Filled) {
        float a = std::clamp(fillAmount, 0.0f, 1.0f);
        if (a <= 0.0f) return;
        // A full fill of any method skips the switch and is drawn as the whole quad.
        if (a < 1.0f) {
            switch (fillMethod) {
                case FillMethod::Horizontal:
                    // Destination and source shrink by the same share, so the picture is cropped,
                    // not squashed. At a = 0.25 from the right, a 200 wide rect draws its last 50
                    // pixels with source.x = 0.75.
                    d.dest.w = rect.w * a;
                    d.source.w = a;
                    if (fillOrigin == 1) {
                        d.dest.x = rect.XMax() - d.dest.w;
                        d.source.x = 1.0f - a;
                    }
                    break;
                case FillMethod::Vertical:
                    d.dest.h = rect.h * a;
                    d.source.h = a;
                    if (fillOrigin != 1) {  // from the bottom: the lower part of the picture
                        d.dest.y = rect.YMax() - d.dest.h;
                        d.source.y = 1.0f - a;
                    }
                    break;
                case FillMethod::Radial360:
                    DrawRadial(context, rect, texture, tint);
                    return;
            }
        }
    }
    context.renderer.DrawTexture(d);
}

void Image::DrawRadial(UiDrawContext& context, const RectF& rect, const Texture* texture,
                       Color tint) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    const float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
    const Vector2 c = rect.Center();
    // Origin 0 bottom, 1 right, 2 top, 3 left, as angles clockwise from up.
    static constexpr float kStart[4] = {180.0f, 90.0f, 0.0f, 270.0f};
    // An origin outside 0..3 is clamped, since it indexes the table.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sweep = 360.0f * amount * (fillClockwise ? 1.0f : -1.0f);

    // The fan's rim runs along the rect's edges, so the corners inside the sweep
    // are rim points too; between them the edges are straight.
    // Reused between draws: a warm frame allocates nothing (one thread draws).
    static std::vector<float> angles;
    static std::vector<Vertex> vertices;
    static std::vector<int> indices;
    angles.assign(1, 0.0f);
    vertices.clear();
    indices.clear();
    // Corner angles clockwise from up, beginning at the top right. A square gives 45, 135, 225 and
    // 315; a 200x100 rect gives about 63, 117, 243 and 297.
    const float cornerAngles[4] = {Normalise(std::atan2(hw, hh) * 180.0f / kPi),
                                   Normalise(180.0f - std::atan2(hw, hh) * 180.0f / kPi),
                                   Normalise(180.0f + std::atan2(hw, hh) * 180.0f / kPi),
                                   Normalise(360.0f - std::atan2(hw, hh) * 180.0f / kPi)};
    for (float corner : cornerAngles) {
        // Distance from the start in the sweep's own direction. For a square filled half from the
        // bottom, clockwise, the corners at 225 and 315 become 45 and 135 and are kept. The strict
        // tests drop corners that coincide with either end of the sweep.
        float along = fillClockwise ? Normalise(corner - start) : Normalise(start - corner);
        if (along > 0.0f && along < std::abs(sweep)) angles.push_back(along);
    }
    angles.push_back(std::abs(sweep));
    // Corners were gathered in order from up, not from the start, and the fan needs its rim points
    // in sweep order.
    std::sort(angles.begin(), angles.end());

    auto uvOf = [&](Vector2 p) {
        return Vector2{(p.x - rect.x) / rect.w, (p.y - rect.y) / rect.h};
    };
    vertices.push_back({c, tint, uvOf(c)});
    for (float along : angles) {
        Vector2 dir = Direction(start + (fillClockwise ? along : -along));
        // Distance from the centre to whichever edge the ray meets first. The large value replaces
        // a division by nearly zero when the ray runs parallel to an edge pair.
        float t = std::min(std::abs(dir.x) > 1e-6f ? hw / std::abs(dir.x) : 1e9f,
                           std::abs(dir.y) > 1e-6f ? hh / std::abs(dir.y) : 1e9f);
        Vector2 p = c + dir * t;
        vertices.push_back({p, tint, uvOf(p)});
    }
    // Vertex 0 is the centre, and each triangle joins it to two neighbouring rim points. The
    // half-filled square above has rim angles 0, 45, 135 and 180, hence three triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    context.renderer.DrawGeometry(texture, vertices, indices);
}

void Image::Describe(nlohmann::json& out) const {
    Graphic::Describe(out);
    out["sprite"] = sprite;
    if (type == Type::Filled) out["fillAmount"] = fillAmount;
}

}  // namespace dusk
