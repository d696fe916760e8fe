#pragma once

namespace dusk {

/// Where a text block sits in its rectangle: vertical part first, like the UI's anchors.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// 0 = left, 0.5 = centre, 1 = right.
constexpr float HorizontalFactor(TextAlignment a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
/// 0 = top, 0.5 = middle, 1 = bottom (in the renderer's top-down space).
constexpr float VerticalFactor(TextAlignment a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

}  // namespace dusk
