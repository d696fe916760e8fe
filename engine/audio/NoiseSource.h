#pragma once
// Seeded noise in three colours: white (flat, hiss), pink (−3 dB per octave, rain,
// wind, surf) and brown (−6 dB per octave, rumble). All stay within [-1, 1] and
// pink and brown are about equally loud, so switching between them keeps a layer's level.
#include <algorithm>
#include <string>

#include "engine/core/Random.h"

namespace dusk {

enum class NoiseColor { White, Pink, Brown };

/// Parses "white", "pink" or "brown"; false for anything else.
bool ParseNoiseColor(const std::string& name, NoiseColor& out);

class NoiseSource {
public:
    /// Draws from `rng`, which the caller owns and which must outlive the source.
    NoiseSource(RandomGenerator& rng, NoiseColor color) : _rng(rng), _color(color) {}

    /// The next sample, within [-1, 1].
    float Next();

private:
    RandomGenerator& _rng;
    NoiseColor _color;
    float _b0 = 0.0f, _b1 = 0.0f, _b2 = 0.0f;  // pink: three leaky stages; brown: _b0
};

// Inline: it runs once per sample of every noise layer.
inline float NoiseSource::Next() {
    float white = static_cast<float>(_rng.NextDouble() * 2.0 - 1.0);
    switch (_color) {
        case NoiseColor::White:
            return white;
        case NoiseColor::Pink:
            // Three leaky integrators at spread corners approximate the −3 dB/octave
            // slope within a dB over the audible band, far cheaper than a true filter bank.
            // Scaled to the loudness of brown noise; the rare peaks beyond are clamped.
            _b0 = 0.99765f * _b0 + white * 0.0990460f;
            _b1 = 0.96300f * _b1 + white * 0.2965164f;
            _b2 = 0.57000f * _b2 + white * 1.0526913f;
            return std::clamp((_b0 + _b1 + _b2 + white * 0.1848f) * 0.125f, -1.0f, 1.0f);
        case NoiseColor::Brown:
            // A leaky integrator: the leak keeps the walk from drifting off centre.
            _b0 = (_b0 + 0.02f * white) / 1.02f;
            return std::clamp(_b0 * 3.5f, -1.0f, 1.0f);
    }
    return white;
}

}  // namespace dusk
