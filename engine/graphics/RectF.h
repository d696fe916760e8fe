#pragma once
#include <algorithm>

#include "engine/core/Vector2.h"

namespace dusk {

/// A whole-pixel size (a window, a drawable, a texture).
struct SizeI {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const SizeI&) const = default;
};

/// An axis-aligned rectangle: corner (x, y) and extent (w, h). Which corner and which
/// way y grows depends on the space; the declaration using it says so.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    constexpr bool operator==(const RectF&) const = default;
    constexpr float XMax() const { return x + w; }
    constexpr float YMax() const { return y + h; }
    constexpr Vector2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// Edges at x and y count as inside, edges at x + w and y + h do not.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    constexpr bool Overlaps(const RectF& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    /// The common part of two rectangles; zero-sized when they do not overlap.
    static RectF Intersect(const RectF& a, const RectF& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

}  // namespace dusk
