/*
 * Computes the level of an attack, decay, hold and release curve at a given time, and fills its
 * settings from JSON. At peels the stages off in order, subtracting each length so the next one
 * starts at zero, and keeps no state between calls.
 */
#include "engine/audio/Envelope.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace dusk {

void ReadClampedFloat(const nlohmann::json& json, const char* key, float& value, float lo, float hi,
                      std::string& warning) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_number()) {
        if (warning.empty()) warning = std::string("\"") + key + "\" is not a number";
        return;
    }
    float v = it->get<float>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        if (warning.empty()) warning = std::string("\"") + key + "\" out of range, clamped";
        // A non-finite value becomes `lo`, even when it is positive infinity.
        v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    }
    value = v;
}

float Envelope::At(double t) const {
    if (t < 0.0) return 0.0f;
    // With a zero attack this test fails for t = 0, so nothing is divided by zero; the decay works
    // the same way.
    if (t < attack) return static_cast<float>(t / attack);
    t -= attack;
    if (t < decay) {
        // Squared like the release, so the fall from the peak sounds struck, not ramped.
        float r = 1.0f - static_cast<float>(t / decay);
        // With sustain 0.5, halfway through the decay r is 0.5 and the level 0.5 + 0.5 * 0.25 =
        // 0.625.
        return sustain + (1.0f - sustain) * r * r;
    }
    t -= decay;
    if (t < hold) return sustain;
    t -= hold;
    if (release <= 0.0f || t >= release) return 0.0f;
    // A squared fall sounds like a natural decay rather than a ramp.
    float r = 1.0f - static_cast<float>(t / release);
    return sustain * r * r;
}

void Envelope::Read(const nlohmann::json& json, std::string& warning) {
    ReadClampedFloat(json, "attack", attack, 0.0f, 10.0f, warning);
    ReadClampedFloat(json, "decay", decay, 0.0f, 10.0f, warning);
    ReadClampedFloat(json, "sustain", sustain, 0.0f, 1.0f, warning);
    ReadClampedFloat(json, "hold", hold, 0.0f, 120.0f, warning);
    ReadClampedFloat(json, "release", release, 0.0f, 10.0f, warning);
}

}  // namespace dusk
