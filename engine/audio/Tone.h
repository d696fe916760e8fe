#pragma once
// One synthesised voice: an oscillator or coloured noise with a pitch slide and
// vibrato, through optional filters and drive, shaped by an envelope, and struck
// once or several times. Sound effects are a few tones layered; music plays tones
// as notes.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/Envelope.h"
#include "engine/audio/Filter.h"
#include "engine/audio/NoiseSource.h"
#include "engine/core/Random.h"

namespace dusk {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    Waveform wave = Waveform::Square;
    NoiseColor noiseColor = NoiseColor::White;  ///< of the noise wave and of `noise`
    float frequency = 440.0f;                   ///< Hz at the start
    float frequencyEnd = -1.0f;                 ///< Hz at the end of the slide; < 0 = no slide
    bool linearSlide = false;                   ///< false: the slide is even in pitch (exponential)
    float slideTime = 0.0f;                     ///< seconds the slide takes; 0 = the whole envelope
    float duty = 0.5f;                          ///< square wave: share of the period that is high
    Envelope envelope;
    float volume = 1.0f;        ///< 0–1
    float noise = 0.0f;         ///< 0–1 share of noise mixed into an oscillator
    float vibratoDepth = 0.0f;  ///< semitones
    float vibratoRate = 0.0f;   ///< Hz
    float tremoloDepth = 0.0f;  ///< 0–1 share of the level that wobbles
    float tremoloRate = 0.0f;   ///< Hz
    float lowpass = 0.0f;       ///< one-pole low-pass cut-off in Hz; 0 = none
    float highpass = 0.0f;      ///< one-pole high-pass cut-off in Hz; 0 = none
    FilterSpec filter;          ///< resonant filter after the one-pole ones
    float drive = 0.0f;         ///< soft saturation gain (grit, crack); 0 = clean
    float delay = 0.0f;         ///< seconds of silence before the tone (layers)
    int repeat = 1;             ///< strikes of the tone
    float interval = 0.1f;      ///< seconds between strikes
    float repeatPitch = 1.0f;   ///< frequency factor from one strike to the next
    float repeatVolume = 1.0f;  ///< level factor from one strike to the next

    /// Seconds from the start of the tone to the end of its last release, delay included.
    float Duration() const;
    /// Multiplies every frequency of the tone (oscillator and filters) by `factor`.
    void Scale(float factor);

    /// Reads the keys present in `json` over the current values. Wrong types or
    /// out-of-range values are clamped or skipped; the first problem goes to `warning`.
    void Read(const nlohmann::json& json, std::string& warning);
    /// Adds the tone into `mix` (float samples at `sampleRate`) from sample `offset` on;
    /// samples past the end wrap around to the start when `wrap`, else are dropped.
    void Render(std::vector<float>& mix, size_t offset, int sampleRate, RandomGenerator& noise,
                bool wrap = false) const;

private:
    void RenderStrike(std::vector<float>& mix, size_t start, double sampleRate, float pitch,
                      float level, RandomGenerator& rng, bool wrap) const;
};

/// Parses "sine", "square", "triangle", "saw" or "noise"; false for anything else.
bool ParseWaveform(const std::string& name, Waveform& out);

}  // namespace dusk
