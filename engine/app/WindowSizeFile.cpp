/*
 * Stores the window size as a small JSON file through the Device and reads it back, with the same
 * range check in both directions.
 */
#include "engine/app/WindowSizeFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace dusk {
namespace {

bool Usable(int v) {
    return v >= 200 && v <= 8192;
}

}  // namespace

std::optional<std::pair<int, int>> WindowSizeFile::Load(const Device& device) {
    auto text = device.ReadFile(kFileName);
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value that fails is_object and
    // ends at the warning below.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object() && doc.contains("width") && doc.contains("height") &&
        doc["width"].is_number_integer() && doc["height"].is_number_integer()) {
        int w = doc["width"].get<int>(), h = doc["height"].get<int>();
        if (Usable(w) && Usable(h)) return std::pair{w, h};
    }
    Log::Warning("App", "{} is not a usable window size; using the default", kFileName);
    return std::nullopt;
}

bool WindowSizeFile::Save(const Device& device, std::pair<int, int> size) {
    // Refusing here keeps the previous file intact: a width of 199 is not written, 200 is.
    if (!Usable(size.first) || !Usable(size.second)) return false;
    nlohmann::json doc{{"width", size.first}, {"height", size.second}};
    return device.WriteFile(kFileName, doc.dump(2) + "\n");
}

}  // namespace dusk
