/*
 * Renders a tone description into a buffer of float samples, and reads or adjusts that description
 * beforehand. Read lays JSON keys over the current fields, and Scale shifts the frequencies.
 * Render then places each strike in time and hands it to RenderStrike, which adds samples to
 * whatever the mix already holds, so tones can be layered. For each sample the signal passes
 * through oscillator and noise, one-pole low-pass, one-pole high-pass, resonant filter, drive, and
 * finally envelope, tremolo and level. Phases are counted in cycles from 0 up to 1, not in
 * radians.
 */
#include "engine/audio/Tone.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace dusk {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// sin(2π·phase) for a phase in [0, 1), within 1e-5: a polynomial on the quarter wave,
/// several times cheaper than std::sin, which dominated rendering.
float Sine(double phase) {
    // x counts quarter cycles, and y folds them onto -1 to 1, where the polynomial holds. Phase
    // 0.25 gives x = 1 and y = 1, the peak; phase 0.75 gives x = 3 and y = -1, the trough.
    double x = phase * 4.0;
    double y = x < 1.0 ? x : (x < 3.0 ? 2.0 - x : x - 4.0);
    double y2 = y * y;
    return static_cast<float>(
        y *
        (1.5707963 + y2 * (-0.6459641 + y2 * (0.0796926 + y2 * (-0.0046817 + y2 * 0.0001604)))));
}

/// Advances a phase in [0, 1) by less than a whole cycle.
void Advance(double& phase, double step) {
    // One subtraction is enough only because the step is below 1; a larger step would leave the
    // phase outside the range that Sine folds correctly.
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
}

float Oscillator(Waveform wave, double phase, float duty) {
    switch (wave) {
        case Waveform::Sine:
            return Sine(phase);
        case Waveform::Square:
            return phase < duty ? 1.0f : -1.0f;
        // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case Waveform::Triangle:
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Waveform::Noise:
            return 0.0f;  // mixed in by the caller
    }
    return 0.0f;
}

/// The coefficient of a one-pole filter with cut-off `hz`.
double OnePole(float hz, double sampleRate) {
    // The result is the share of the remaining distance the filter state covers per sample, so it
    // grows with the cut-off. 1000 Hz at 48000 samples a second gives about 0.123.
    return 1.0 - std::exp(-kTwoPi * hz / sampleRate);
}

}  // namespace

// The match is case-sensitive. On failure `out` is left untouched, which is how Read keeps the
// current wave after an unknown name.
bool ParseWaveform(const std::string& name, Waveform& out) {
    static const std::pair<const char*, Waveform> names[] = {{"sine", Waveform::Sine},
                                                             {"square", Waveform::Square},
                                                             {"triangle", Waveform::Triangle},
                                                             {"saw", Waveform::Saw},
                                                             {"noise", Waveform::Noise}};
    for (const auto& [n, w] : names) {
        if (name == n) {
            out = w;
            return true;
        }
    }
    return false;
}

float Tone::Duration() const {
    return delay + static_cast<float>(repeat - 1) * interval + envelope.Length();
}

void Tone::Scale(float factor) {
    // Each value is capped on its own, so a slide can flatten: 15000 to 10000 Hz scaled by 2
    // becomes 20000 to 20000. The tests below leave the "no slide" and "no filter" values as they
    // are.
    frequency = std::min(frequency * factor, 20000.0f);
    if (frequencyEnd >= 0.0f) frequencyEnd = std::min(frequencyEnd * factor, 20000.0f);
    if (lowpass > 0.0f) lowpass = std::min(lowpass * factor, 20000.0f);
    if (highpass > 0.0f) highpass = std::min(highpass * factor, 20000.0f);
    filter.Scale(factor);
}

void Tone::Read(const nlohmann::json& json, std::string& warning) {
    if (!json.is_object()) {
        if (warning.empty()) warning = "a tone must be an object";
        return;
    }
    if (auto it = json.find("wave"); it != json.end()) {
        // Here and below, a message is stored only while `warning` is empty, so the first problem
        // is the one reported.
        if (!it->is_string() || !ParseWaveform(it->get<std::string>(), wave))
            if (warning.empty()) warning = "unknown \"wave\"";
    }
    if (auto it = json.find("noiseColor"); it != json.end()) {
        if (!it->is_string() || !ParseNoiseColor(it->get<std::string>(), noiseColor))
            if (warning.empty()) warning = "unknown \"noiseColor\"";
    }
    // Any text other than "linear" selects the exponential slide; a value that is not text leaves
    // the setting alone.
    if (auto it = json.find("slide"); it != json.end() && it->is_string())
        linearSlide = it->get<std::string>() == "linear";
    ReadClampedFloat(json, "frequency", frequency, 0.0f, 20000.0f, warning);
    ReadClampedFloat(json, "frequencyEnd", frequencyEnd, 0.0f, 20000.0f, warning);
    ReadClampedFloat(json, "slideTime", slideTime, 0.0f, 60.0f, warning);
    ReadClampedFloat(json, "duty", duty, 0.01f, 0.99f, warning);
    envelope.Read(json, warning);
    ReadClampedFloat(json, "volume", volume, 0.0f, 1.0f, warning);
    ReadClampedFloat(json, "noise", noise, 0.0f, 1.0f, warning);
    ReadClampedFloat(json, "vibratoDepth", vibratoDepth, 0.0f, 24.0f, warning);
    ReadClampedFloat(json, "vibratoRate", vibratoRate, 0.0f, 100.0f, warning);
    ReadClampedFloat(json, "tremoloDepth", tremoloDepth, 0.0f, 1.0f, warning);
    ReadClampedFloat(json, "tremoloRate", tremoloRate, 0.0f, 100.0f, warning);
    ReadClampedFloat(json, "lowpass", lowpass, 0.0f, 20000.0f, warning);
    ReadClampedFloat(json, "highpass", highpass, 0.0f, 20000.0f, warning);
    if (auto it = json.find("filter"); it != json.end()) filter.Read(*it, warning);
    ReadClampedFloat(json, "drive", drive, 0.0f, 50.0f, warning);
    ReadClampedFloat(json, "delay", delay, 0.0f, 30.0f, warning);
    // The count takes a detour through a float to share the clamping helper. The cast then drops
    // the fraction, so 2.7 means two strikes.
    float strikes = static_cast<float>(repeat);
    ReadClampedFloat(json, "repeat", strikes, 1.0f, 64.0f, warning);
    repeat = static_cast<int>(strikes);
    ReadClampedFloat(json, "interval", interval, 0.0f, 10.0f, warning);
    ReadClampedFloat(json, "repeatPitch", repeatPitch, 0.1f, 10.0f, warning);
    ReadClampedFloat(json, "repeatVolume", repeatVolume, 0.0f, 2.0f, warning);
}

void Tone::Render(std::vector<float>& mix, size_t offset, int sampleRate, RandomGenerator& rng,
                  bool wrap) const {
    if (mix.empty() || sampleRate <= 0) return;
    const double sr = sampleRate;
    float pitch = 1.0f, level = volume;
    for (int strike = 0; strike < repeat; ++strike) {
        // Each start is computed from the strike number rather than added up, so rounding to whole
        // samples does not build up over many strikes.
        size_t start = offset + static_cast<size_t>(std::lround((delay + strike * interval) * sr));
        // Only the level passed on is capped: volume 0.4 with repeatVolume 2 plays at 0.4, 0.8 and
        // then 1.0 instead of 1.6.
        RenderStrike(mix, start, sr, pitch, std::min(level, 1.0f), rng, wrap);
        pitch *= repeatPitch;
        level *= repeatVolume;
    }
}

// Phases and one-pole filter states are locals, so each strike starts them from zero and nothing
// rings over from the strike before.
void Tone::RenderStrike(std::vector<float>& mix, size_t start, double sr, float pitch, float level,
                        RandomGenerator& rng, bool wrap) const {
    const size_t length = static_cast<size_t>(std::lround(envelope.Length() * sr));
    if (length == 0 || level <= 0.0f) return;
    const double f0 = frequency * pitch;
    const double f1 = frequencyEnd >= 0.0f ? frequencyEnd * pitch : f0;
    // A slideTime longer than the envelope is cut off on the way: one second of slide under half a
    // second of envelope gets only half its steps.
    const size_t slideLength =
        slideTime > 0.0f ? static_cast<size_t>(std::lround(slideTime * sr)) : length;
    // A constant ratio cannot leave or reach zero, so a slide with an end at 0 Hz falls back to
    // equal steps in Hz and `ratio` goes unused.
    const bool exponential = !linearSlide && f0 > 0.0 && f1 > 0.0;
    // Stepping the frequency by a constant ratio saves a pow() per sample.
    const double ratio = slideLength > 1 ? std::pow(f1 / f0, 1.0 / (slideLength - 1)) : 1.0;
    // Dividing by slideLength - 1 makes the last slide sample land on f1: 880 to 440 Hz over five
    // samples is 880, 770, 660, 550, 440 in linear steps.
    const double step = slideLength > 1 ? (f1 - f0) / (slideLength - 1) : 0.0;
    const double lowCoefficient = lowpass > 0.0f ? OnePole(lowpass, sr) : 1.0;
    const double highCoefficient = highpass > 0.0f ? OnePole(highpass, sr) : 0.0;
    const float noiseShare = wave == Waveform::Noise ? 1.0f : noise;
    // Dividing by tanh(drive) keeps full scale at full scale while lifting quieter parts. With
    // drive 2, an input of 1 stays 1 and 0.5 becomes about 0.79.
    const float driveNorm = drive > 0.0f ? 1.0f / std::tanh(drive) : 1.0f;
    NoiseSource noiseSource(rng, noiseColor);
    StateVariableFilter resonant(filter, static_cast<int>(sr));

    const double dt = 1.0 / sr;
    const bool vibrato = vibratoDepth > 0.0f && vibratoRate > 0.0f;
    const bool tremolo = tremoloDepth > 0.0f && tremoloRate > 0.0f;
    double f = f0, phase = 0.0, vibratoPhase = 0.0, tremoloPhase = 0.0, low = 0.0, highState = 0.0;
    for (size_t i = 0; i < length; ++i) {
        size_t at = start + i;
        if (at >= mix.size()) {
            // Later samples lie even further out, so nothing is left to add. When wrapping, a
            // strike of 300 samples starting at 900 in a mix of 1000 puts its last 200 at 0 to
            // 199.
            if (!wrap) break;
            at %= mix.size();
        }
        const double t = i * dt;
        // Vibrato bends this copy, not `f`, so the slide keeps its own course. Depth is in
        // semitones, so 12 swings between half and double the frequency.
        double fNow = f;
        if (vibrato) {
            fNow *= std::exp2(static_cast<float>(vibratoDepth / 12.0f) * Sine(vibratoPhase));
            Advance(vibratoPhase, vibratoRate * dt);
        }
        // A tone above half the sample rate only aliases; the cap keeps the phase in range.
        Advance(phase, std::min(fNow * dt, 0.5));
        // The slide stops after slideLength - 1 steps, and the rest of the strike holds the end
        // frequency.
        if (i + 1 < slideLength) f = exponential ? f * ratio : std::max(0.0, f + step);

        float raw = noiseShare < 1.0f ? Oscillator(wave, phase, duty) * (1.0f - noiseShare) : 0.0f;
        if (noiseShare > 0.0f) raw += noiseSource.Next() * noiseShare;
        double sample = raw;
        if (lowpass > 0.0f) {
            low += lowCoefficient * (raw - low);
            sample = low;
        }
        // The state follows the slow part of the signal, and subtracting it leaves the part above
        // the cut-off.
        if (highpass > 0.0f) {
            highState += highCoefficient * (sample - highState);
            sample -= highState;
        }
        if (filter.type != FilterType::None)
            sample = resonant.Process(static_cast<float>(sample),
                                      static_cast<double>(i) / static_cast<double>(length), t);
        // Drive comes before the envelope, so the amount of distortion does not change as the tone
        // fades.
        if (drive > 0.0f) sample = std::tanh(drive * sample) * driveNorm;
        float env = envelope.At(t);
        // Adding a quarter cycle turns the sine into a cosine, and subtracting 0.75 is the same
        // shift wrapped back below 1. With depth 0.4 the factor runs from 1 down to 0.6 at half a
        // cycle.
        if (tremolo) {
            // The level dips from full to (1 - depth) and back: a cosine starting at its top.
            env *= 1.0f - tremoloDepth * 0.5f *
                              (1.0f - Sine(tremoloPhase < 0.75 ? tremoloPhase + 0.25
                                                               : tremoloPhase - 0.75));
            Advance(tremoloPhase, tremoloRate * dt);
        }
        mix[at] += static_cast<float>(sample) * env * level;
    }
}

}  // namespace dusk
