#pragma once
// Reads the intrinsic size of an SVG picture from its root element (width/height,
// else the viewBox) without rasterising it.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"

namespace dusk {

class SvgInfo {
public:
    /// Size in SVG pixels, or nullopt when the text has no usable <svg> root.
    static std::optional<Vector2> ParseSize(std::string_view svgText);
    /// ParseSize of a file's contents; nullopt when the file cannot be read.
    static std::optional<Vector2> ReadSize(const std::string& file);
};

}  // namespace dusk
