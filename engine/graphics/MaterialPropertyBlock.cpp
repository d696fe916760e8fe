/*
 * Stores named floats and colours in two flat lists, searched from the front by exact name.
 * Setting overwrites an existing entry or appends one, so a name appears at most once per list;
 * the lists are separate, so one name can hold both a float and a colour.
 */
#include "engine/graphics/MaterialPropertyBlock.h"

#include <algorithm>

namespace dusk {

namespace {
// V deduces as const in the getters, so one helper gives them read-only iterators and the setters
// writable ones.
template <class V>
auto Find(V& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == name; });
}
}  // namespace

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    if (auto it = Find(_floats, name); it != _floats.end())
        it->second = value;
    else
        _floats.emplace_back(std::string(name), value);
}

float MaterialPropertyBlock::GetFloat(std::string_view name, float fallback) const {
    auto it = Find(_floats, name);
    return it == _floats.end() ? fallback : it->second;
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    return Find(_floats, name) != _floats.end();
}

void MaterialPropertyBlock::SetColor(std::string_view name, Color value) {
    if (auto it = Find(_colors, name); it != _colors.end())
        it->second = value;
    else
        _colors.emplace_back(std::string(name), value);
}

Color MaterialPropertyBlock::GetColor(std::string_view name, Color fallback) const {
    auto it = Find(_colors, name);
    return it == _colors.end() ? fallback : it->second;
}

bool MaterialPropertyBlock::HasColor(std::string_view name) const {
    return Find(_colors, name) != _colors.end();
}

void MaterialPropertyBlock::Clear() {
    // The vectors keep their capacity, but the name strings are destroyed.
    _floats.clear();
    _colors.clear();
}

}  // namespace dusk
