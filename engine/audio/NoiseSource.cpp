#include "engine/audio/NoiseSource.h"

#include <algorithm>

namespace dusk {

bool ParseNoiseColor(const std::string& name, NoiseColor& out) {
    if (name == "white")
        out = NoiseColor::White;
    else if (name == "pink")
        out = NoiseColor::Pink;
    else if (name == "brown")
        out = NoiseColor::Brown;
    else
        return false;
    return true;
}

float NoiseSource::Next() {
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
