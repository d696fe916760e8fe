#pragma once
// Where a UI element sits in its parent, as the builder places it: a fixed size
// at one anchor point of the parent, or stretched over the parent.
#include "engine/core/Vector2.h"

namespace dusk::game {

struct UIRect {
    /// Fraction of the parent's rect (0..1) the element's pivot sits at.
    Vector2 anchor{0.5f, 0.5f};
    /// Canvas units; for a stretched element, what is added to the parent's size.
    Vector2 size{100.0f, 100.0f};
    /// Canvas units from the anchor to the pivot.
    Vector2 position{};
    bool stretch = false;

    /// A fixed `size` anchored at `anchor`, moved by `position`.
    static constexpr UIRect At(Vector2 anchor, Vector2 size, Vector2 position = {}) {
        return {anchor, size, position, false};
    }
    /// The parent's whole rect, grown by `sizeDelta` (negative: an inset frame).
    static constexpr UIRect Fill(Vector2 sizeDelta = {}) { return {{}, sizeDelta, {}, true}; }
};

}  // namespace dusk::game
