/*
 * Multiplies colour, tint and context alpha at draw time, leaving the stored color unchanged,
 * which is what Describe reports.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

namespace dusk {

Color Graphic::DrawColor(const UiDrawContext& context) const {
    Color c = color * _transitionTint;
    c.a *= context.alpha;
    return c;
}

void Graphic::Describe(nlohmann::json& out) const {
    out["color"] = {color.r, color.g, color.b, color.a};
    out["raycastTarget"] = raycastTarget;
}

}  // namespace dusk
