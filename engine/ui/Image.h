#pragma once
// A picture (or a plain colour when `sprite` is empty) filling its rect. Filled
// images show only part of the picture: horizontal and vertical fills crop from
// the origin side, a radial fill sweeps round the centre from the origin edge.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/ui/Graphic.h"

namespace dusk {

class Texture;

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
    /// 1 right, 2 top, 3 left (where the sweep starts).
    int fillOrigin = 0;

    /// Resource path of the picture; empty = a solid rectangle of `color`.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0..1 share shown when Filled (values outside are clamped when drawn).
    float fillAmount = 1.0f;
    /// Radial sweep direction.
    bool fillClockwise = true;
    /// Keep the picture's proportions inside the rect (centred).
    bool preserveAspect = false;

    /// Sets the element's sizeDelta to the picture's own size.
    void SetNativeSize();

    void Draw(UiDrawContext& context, const RectF& rect) override;
    void Describe(nlohmann::json& out) const override;

private:
    void DrawRadial(UiDrawContext& context, const RectF& rect, const Texture* texture,
                    Color tint) const;
};

}  // namespace dusk
