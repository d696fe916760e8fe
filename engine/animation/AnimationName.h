#pragma once
#include <cstdint>
#include <string_view>

namespace dusk {

/// The integer identifier of a parameter, state or event name (32-bit FNV-1a),
/// the same on every run and platform, so game code may keep them in constants.
constexpr int AnimationNameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace dusk
