/*
 * Builds one sound effect from a single tone or a stack of layers. Render collects the tones,
 * settles length and cross-fade, mixes the layers from sample 0 into one buffer and scales the
 * result last. For a cross-faded loop the buffer is made longer than the loop, and FoldSeam blends
 * that surplus into the start, so the end runs on into the beginning.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/audio/Tone.h"

namespace dusk {

AudioClipPtr SoundSynth::Render(const nlohmann::json& definition, const std::string& name,
                                std::string& error, std::string& warning) {
    if (!definition.is_object()) {
        error = "a sound definition must be a JSON object";
        return nullptr;
    }
    std::vector<Tone> tones;
    if (auto layers = definition.find("layers"); layers != definition.end()) {
        if (!layers->is_array() || layers->empty()) {
            error = "\"layers\" must be a non-empty array";
            return nullptr;
        }
        for (const auto& layer : *layers) {
            Tone t;
            t.Read(layer, warning);
            tones.push_back(t);
        }
    } else {
        Tone t;
        t.Read(definition, warning);
        tones.push_back(t);
    }

    float volume = 1.0f, pitch = 1.0f, peak = 0.0f, length = 0.0f, crossfade = 0.0f;
    ReadClampedFloat(definition, "volume", volume, 0.0f, 1.0f, warning);
    ReadClampedFloat(definition, "pitch", pitch, 0.05f, 20.0f, warning);
    ReadClampedFloat(definition, "peak", peak, 0.0f, 1.0f, warning);
    ReadClampedFloat(definition, "length", length, 0.0f, kMaximumLength, warning);
    ReadClampedFloat(definition, "crossfade", crossfade, 0.0f, 5.0f, warning);
    uint32_t seed = 1;
    // Other kinds of seed are ignored without a warning and leave 1.
    if (auto s = definition.find("seed"); s != definition.end() && s->is_number_integer())
        seed = static_cast<uint32_t>(s->get<int64_t>());
    const bool loop = definition.value("loop", false);

    if (length <= 0.0f)
        for (const Tone& t : tones) length = std::max(length, t.Duration());
    // An explicit "length" is already clamped, so this catches one derived from the tones.
    if (length > kMaximumLength) {
        if (warning.empty()) warning = "longer than the limit, cut";
        length = kMaximumLength;
    }
    if (!loop) crossfade = 0.0f;
    crossfade = std::min(crossfade, length / 2);
    const int rate = AudioClip::kSampleRate;
    const size_t loopSamples = static_cast<size_t>(std::lround(length * rate));
    const size_t fadeSamples = static_cast<size_t>(std::lround(crossfade * rate));
    // A 4 s loop with a 1 s cross-fade renders 5 s, and FoldSeam brings it back to 4.
    std::vector<float> mix(loopSamples + fadeSamples, 0.0f);
    // Each effect has its own noise stream, so the same file always sounds the same.
    RandomGenerator noise(seed);
    // A loop without a cross-fade wraps its tails round to the start instead.
    const bool wrap = loop && fadeSamples == 0;
    for (const Tone& t : tones) {
        Tone scaled = t;
        if (tones.size() == 1) scaled.volume = 1.0f;
        if (pitch != 1.0f) scaled.Scale(pitch);
        scaled.Render(mix, 0, rate, noise, wrap);
    }
    if (fadeSamples > 0) FoldSeam(mix, fadeSamples);

    // A single tone's "volume" is the top-level key, read once, not twice.
    float gain = tones.size() == 1 ? tones[0].volume : volume;
    // A "peak" replaces the volume: with peak 0.8 and a loudest sample of 0.4 the gain is 2. It is
    // measured after the fold, which changes sample values, and a silent mix takes gain 1 to avoid
    // dividing by zero.
    if (peak > 0.0f) {
        float loudest = 0.0f;
        for (float s : mix) loudest = std::max(loudest, std::abs(s));
        gain = loudest > 0.0f ? peak / loudest : 1.0f;
    }
    for (float& s : mix) s *= gain;
    return AudioClip::FromFloat(name, mix, rate);
}

void SoundSynth::FoldSeam(std::vector<float>& mix, size_t crossfade) {
    if (crossfade == 0 || crossfade * 2 > mix.size()) return;
    const size_t loop = mix.size() - crossfade;
    for (size_t i = 0; i < crossfade; ++i) {
        // Equal power: ambient layers are noise, uncorrelated across the seam, so an
        // equal-gain fade would dip in loudness halfway.
        double p = (i + 0.5) / crossfade * (std::numbers::pi / 2);
        // The sample at `loop` follows the loop's last one, and cos starts near 1, so playback
        // crosses the seam without a jump while the original start fades in with sin.
        mix[i] = static_cast<float>(mix[i] * std::sin(p) + mix[loop + i] * std::cos(p));
    }
    mix.resize(loop);
}

}  // namespace dusk
