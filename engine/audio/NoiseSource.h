#pragma once
// Seeded noise in three colours: white (flat, hiss), pink (−3 dB per octave, rain,
// wind, surf) and brown (−6 dB per octave, rumble). All stay within [-1, 1] and
// pink and brown are about equally loud, so switching between them keeps a layer's level.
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

    /// The next sample, roughly within [-1, 1].
    float Next();

private:
    RandomGenerator& _rng;
    NoiseColor _color;
    float _b0 = 0.0f, _b1 = 0.0f, _b2 = 0.0f;  // pink: three leaky stages; brown: _b0
};

}  // namespace dusk
