#pragma once
// Sound effects from a small JSON definition, so the game ships no audio files.
// A definition is one tone (its keys at the top level) or several layered:
//   { "volume": 0.8, "seed": 7,
//     "layers": [ { "wave": "square", "frequency": 880, "frequencyEnd": 440,
//                   "attack": 0.002, "hold": 0.03, "release": 0.08 },
//                 { "wave": "noise", "lowpass": 2000, "hold": 0.02, "delay": 0.01 } ] }
// Top-level "pitch" plays the whole effect higher or lower, "peak" scales the mix
// to that loudest sample, and "loop" makes a seamless loop of "length" seconds.
// Tone keys are listed in Tone.h and docs in engine/audio/README.md.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace dusk {

class SoundSynth {
public:
    /// The longest effect we make, in seconds; longer definitions are cut.
    static constexpr float kMaximumLength = 20.0f;

    /// Renders the definition; nullptr with the reason in `error` when it cannot.
    /// A usable definition with odd values renders and reports them in `warning`.
    static AudioClipPtr Render(const nlohmann::json& definition, const std::string& name,
                               std::string& error, std::string& warning);

    /// Makes `mix` loop without a click: its last `crossfade` samples are faded into
    /// its start and then cut off, so the end runs on into the beginning.
    static void FoldSeam(std::vector<float>& mix, size_t crossfade);
};

}  // namespace dusk
