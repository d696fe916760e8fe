#pragma once
// The loudness shape of a tone: rise to full level (attack), fall to the sustain
// level (decay), stay there (hold), then fade to silence (release).
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace dusk {

struct Envelope {
    float attack = 0.005f;  ///< seconds rising from silence to full level
    float decay = 0.0f;     ///< seconds falling from full level to `sustain`
    float sustain = 1.0f;   ///< 0–1 level held after the decay
    float hold = 0.1f;      ///< seconds at the sustain level
    float release = 0.1f;   ///< seconds fading from the sustain level to silence

    /// Seconds from the start of the attack to the end of the release.
    float Length() const { return attack + decay + hold + release; }
    /// Level (0–1) at `t` seconds after the start; 0 outside the envelope.
    float At(double t) const;
    /// Reads the keys present in `json`; clamps odd values, the first problem to `warning`.
    void Read(const nlohmann::json& json, std::string& warning);
};

/// Reads `json[key]` into `value` when present: non-numbers are skipped, values outside
/// [lo, hi] clamped; the first problem goes to `warning`. Shared by the synth's readers.
void ReadClampedFloat(const nlohmann::json& json, const char* key, float& value, float lo, float hi,
                      std::string& warning);

}  // namespace dusk
