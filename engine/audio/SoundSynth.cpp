#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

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

    float volume = 1.0f;
    if (auto v = definition.find("volume"); v != definition.end() && v->is_number())
        volume = std::clamp(v->get<float>(), 0.0f, 1.0f);
    uint32_t seed = 1;
    if (auto s = definition.find("seed"); s != definition.end() && s->is_number_integer())
        seed = static_cast<uint32_t>(s->get<int64_t>());

    float length = 0.0f;
    for (const Tone& t : tones) length = std::max(length, t.Duration());
    if (length > kMaximumLength) {
        if (warning.empty()) warning = "longer than the limit, cut";
        length = kMaximumLength;
    }
    const int rate = AudioClip::kSampleRate;
    std::vector<float> mix(static_cast<size_t>(std::lround(length * rate)), 0.0f);
    // Each effect has its own noise stream, so the same file always sounds the same.
    RandomGenerator noise(seed);
    for (const Tone& t : tones) {
        Tone scaled = t;
        if (tones.size() == 1) scaled.volume = 1.0f;
        scaled.Render(mix, 0, rate, noise);
    }
    // A single tone's "volume" is the top-level key, read once, not twice.
    float gain = tones.size() == 1 ? tones[0].volume : volume;
    for (float& s : mix) s *= gain;
    return AudioClip::FromFloat(name, mix, rate);
}

}  // namespace dusk
