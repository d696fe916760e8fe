#pragma once
// One synthesised voice: an oscillator with a pitch slide, vibrato, a share of
// white noise and a low-pass filter, shaped by an attack–hold–release envelope.
// Sound effects are a few tones layered; music plays tones as notes.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace dusk {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    Waveform wave = Waveform::Square;
    float frequency = 440.0f;    ///< Hz at the start
    float frequencyEnd = -1.0f;  ///< Hz at the end of the envelope; < 0 = no slide
    bool linearSlide = false;    ///< false: the slide is even in pitch (exponential)
    float duty = 0.5f;           ///< square wave: share of the period that is high
    float attack = 0.005f;       ///< seconds rising to full level
    float hold = 0.1f;           ///< seconds at full level
    float release = 0.1f;        ///< seconds falling to silence
    float volume = 1.0f;         ///< 0–1
    float noise = 0.0f;          ///< 0–1 share of white noise mixed in
    float vibratoDepth = 0.0f;   ///< semitones
    float vibratoRate = 0.0f;    ///< Hz
    float lowpass = 0.0f;        ///< cut-off in Hz; 0 = no filter
    float delay = 0.0f;          ///< seconds of silence before the tone (layers)

    /// Seconds from the start of the tone to the end of its release, delay included.
    float Duration() const { return delay + attack + hold + release; }

    /// Reads the keys present in `json` over the current values. Wrong types or
    /// out-of-range values are clamped or skipped; the first problem goes to `warning`.
    void Read(const nlohmann::json& json, std::string& warning);
    /// Adds the tone into `mix` (float samples at `sampleRate`) from sample `offset` on;
    /// samples past the end wrap around to the start when `wrap`, else are dropped.
    void Render(std::vector<float>& mix, size_t offset, int sampleRate, RandomGenerator& noise,
                bool wrap = false) const;
};

/// Parses "sine", "square", "triangle", "saw" or "noise"; false for anything else.
bool ParseWaveform(const std::string& name, Waveform& out);

}  // namespace dusk
