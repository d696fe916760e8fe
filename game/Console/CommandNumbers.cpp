#include "game/Console/CommandNumbers.h"

#include <charconv>
#include <cmath>

namespace dusk::game {

bool CommandNumbers::ParseFloat(const std::string& text, float& out) {
    // Read as a double so a value past the float range fails instead of clamping.
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return std::isfinite(out);
}

bool CommandNumbers::ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace dusk::game
