#pragma once
// Keeps a UI element over a map object: each time its canvas is laid out (drawing,
// pointer tests) the element's pivot is put where the main camera shows the target's
// position plus worldOffset, moved by screenOffset. The element keeps its size in
// canvas units whatever the zoom. While the target is gone or inactive, or there is no
// main camera, the element and its children are neither drawn nor hit.
// Health bars, progress sliders and labels over buildings use it; placing costs a few
// multiplications and allocates nothing.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/RectF.h"

namespace dusk {

class GameObject;

class WorldFollower : public Component {
public:
    /// The map object followed; empty = hidden.
    Ref<GameObject> target;
    /// Added to the target's world position, in map units (e.g. {0, 1.2} above it).
    Vector2 worldOffset;
    /// Added after projection, in canvas units.
    Vector2 screenOffset;

    /// Places this object's RectTransform in a parent rect (canvas units) whose
    /// accumulated scale is `parentScale`, for a canvas of `pixelsPerUnit` on `screen`;
    /// false (nothing moved) when the element should not show.
    bool Place(const RectF& parent, Vector2 parentScale, float pixelsPerUnit, SizeI screen);
    /// Whether it showed at the last layout.
    bool IsShown() const { return _shown; }

    void Describe(nlohmann::json& out) const override;

private:
    bool _shown = false;
};

}  // namespace dusk
