#pragma once
// Draws one picture at its object's transform: position, rotation, scale (a negative
// scale flips). Drawn by RenderService through the main camera, sorted by
// sortingOrder, then by map height (higher y first, so lower objects are in front).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/MaterialPropertyBlock.h"
#include "engine/graphics/RectF.h"
#include "engine/graphics/TextureCache.h"

namespace dusk {

class SpriteRenderer : public Component {
public:
    SpriteRenderer();

    /// Resource path of the picture ("Buildings/tower_1"); empty draws nothing.
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    /// Higher orders are drawn on top; equal orders sort by height on the map.
    int sortingOrder = 0;
    /// Size in world units before scaling; (0, 0) = the picture's own size ÷ pixelsPerUnit.
    Vector2 size;
    /// SVG pixels per world unit when `size` is zero.
    float pixelsPerUnit = 100.0f;
    /// Where the transform's position sits in the picture, 0..1 from the bottom-left.
    Vector2 pivot{0.5f, 0.5f};

    /// Copies the block into `out`, for a read-modify-write of the parameters.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    MaterialPropertyBlock& PropertyBlock() { return _block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }

    /// Size in world units before the transform's scale (looks the picture up if needed).
    Vector2 LocalSize() const;
    /// World-space bounding box (x, y = bottom-left corner), rotation included.
    RectF Bounds() const;
    /// The tint after the property block (colour and alpha).
    Color EffectiveColor() const;
    float FlashAmount() const;

    void Describe(nlohmann::json& out) const override;

private:
    friend class DrawRegistry;
    friend class RenderService;

    MaterialPropertyBlock _block;
    int _drawIndex = -1;   // in the registry's list while active and enabled
    int _drawSerial = -1;  // first joining: the tie-break between equal keys
    TextureSlot _texture;  // the last picture drawn, so a frame looks nothing up by name
    TextureSlot _silhouette;
};

}  // namespace dusk
