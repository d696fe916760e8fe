#pragma once
// What a child tells the layout group it sits in, on the axes the group controls:
// its preferred size and its share of the space left over. On an axis the group does
// not control, the child's own sizeDelta is its size.
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace dusk {

class LayoutElement : public Component {
public:
    /// Canvas units per axis; negative = not set.
    Vector2 preferredSize{-1.0f, -1.0f};
    /// Weights for sharing leftover space when the group expands its children; 0 = none.
    Vector2 flexible{1.0f, 1.0f};
    /// The group leaves this child alone and does not count it.
    bool ignoreLayout = false;
};

}  // namespace dusk
