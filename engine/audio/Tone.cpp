#include "engine/audio/Tone.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace dusk {
namespace {

void ReadFloat(const nlohmann::json& json, const char* key, float& value, float lo, float hi,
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
        v = std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
    }
    value = v;
}

float Oscillator(Waveform wave, double phase, float duty) {
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < duty ? 1.0f : -1.0f;
        case Waveform::Triangle:
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Waveform::Saw:
            return static_cast<float>(2.0 * phase - 1.0);
        case Waveform::Noise:
            return 0.0f;  // mixed in by the caller
    }
    return 0.0f;
}

}  // namespace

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

void Tone::Read(const nlohmann::json& json, std::string& warning) {
    if (!json.is_object()) {
        if (warning.empty()) warning = "a tone must be an object";
        return;
    }
    if (auto it = json.find("wave"); it != json.end()) {
        if (!it->is_string() || !ParseWaveform(it->get<std::string>(), wave))
            if (warning.empty()) warning = "unknown \"wave\"";
    }
    if (auto it = json.find("slide"); it != json.end() && it->is_string())
        linearSlide = it->get<std::string>() == "linear";
    ReadFloat(json, "frequency", frequency, 0.0f, 20000.0f, warning);
    ReadFloat(json, "frequencyEnd", frequencyEnd, 0.0f, 20000.0f, warning);
    ReadFloat(json, "duty", duty, 0.01f, 0.99f, warning);
    ReadFloat(json, "attack", attack, 0.0f, 10.0f, warning);
    ReadFloat(json, "hold", hold, 0.0f, 60.0f, warning);
    ReadFloat(json, "release", release, 0.0f, 10.0f, warning);
    ReadFloat(json, "volume", volume, 0.0f, 1.0f, warning);
    ReadFloat(json, "noise", noise, 0.0f, 1.0f, warning);
    ReadFloat(json, "vibratoDepth", vibratoDepth, 0.0f, 24.0f, warning);
    ReadFloat(json, "vibratoRate", vibratoRate, 0.0f, 100.0f, warning);
    ReadFloat(json, "lowpass", lowpass, 0.0f, 20000.0f, warning);
    ReadFloat(json, "delay", delay, 0.0f, 30.0f, warning);
}

void Tone::Render(std::vector<float>& mix, size_t offset, int sampleRate, RandomGenerator& rng,
                  bool wrap) const {
    if (mix.empty() || sampleRate <= 0) return;
    const double sr = sampleRate;
    const size_t start = offset + static_cast<size_t>(std::lround(delay * sr));
    const size_t length = static_cast<size_t>(std::lround((attack + hold + release) * sr));
    const double slideEnd = frequencyEnd >= 0.0f ? frequencyEnd : frequency;
    const double cutoff =
        lowpass > 0.0f ? 1.0 - std::exp(-2.0 * std::numbers::pi * lowpass / sr) : 1.0;
    const float noiseShare = wave == Waveform::Noise ? 1.0f : noise;
    double phase = 0.0;
    double filtered = 0.0;
    for (size_t i = 0; i < length; ++i) {
        const double t = i / sr;
        const double progress = length > 1 ? static_cast<double>(i) / (length - 1) : 0.0;
        double f = linearSlide || frequency <= 0.0f || slideEnd <= 0.0
                       ? frequency + (slideEnd - frequency) * progress
                       : frequency * std::pow(slideEnd / frequency, progress);
        if (vibratoDepth > 0.0f && vibratoRate > 0.0f)
            f *= std::pow(2.0,
                          vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * vibratoRate * t));
        phase += f / sr;
        phase -= std::floor(phase);

        float env;
        if (t < attack)
            env = static_cast<float>(t / attack);
        else if (t < attack + hold)
            env = 1.0f;
        else {
            // A squared fall sounds like a natural decay rather than a ramp.
            float r = release > 0.0f ? static_cast<float>((t - attack - hold) / release) : 1.0f;
            env = std::max(0.0f, 1.0f - r);
            env *= env;
        }
        float white = static_cast<float>(rng.NextDouble() * 2.0 - 1.0);
        float raw = Oscillator(wave, phase, duty) * (1.0f - noiseShare) + white * noiseShare;
        filtered += cutoff * (raw - filtered);
        size_t at = start + i;
        if (at >= mix.size()) {
            if (!wrap) break;
            at %= mix.size();
        }
        mix[at] += static_cast<float>(filtered) * env * volume;
    }
}

}  // namespace dusk
