#pragma once
// Named float and colour values for one renderer, read by its drawing effect
// (a shader stand-in). The sprite drawing honours:
//   "_FlashAmount" (float 0..1)  blend towards white, for hit flashes
//   "_Alpha"       (float 0..1)  multiplies the tint's alpha
//   "_Color"       (colour)      multiplies the tint
// Other names are kept for game code that reads them back (e.g. "_Speed").
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace dusk {

class MaterialPropertyBlock {
public:
    static constexpr std::string_view kFlashAmount = "_FlashAmount";
    static constexpr std::string_view kAlpha = "_Alpha";
    static constexpr std::string_view kColor = "_Color";

    void SetFloat(std::string_view name, float value);
    /// The value, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    bool HasColor(std::string_view name) const;
    bool IsEmpty() const { return _floats.empty() && _colors.empty(); }
    void Clear();

private:
    // A handful of entries per renderer: a flat list beats a map.
    std::vector<std::pair<std::string, float>> _floats;
    std::vector<std::pair<std::string, Color>> _colors;
};

}  // namespace dusk
