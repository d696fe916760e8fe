#pragma once
// Short music loops from a JSON definition of instruments and note patterns:
//   { "type": "music", "tempo": 96, "stepsPerBeat": 2, "volume": 0.5,
//     "instruments": { "bass": { "wave": "triangle", "release": 0.1 } },
//     "patterns": { "a": "C3 - G2 - A2 . E2 -" },
//     "tracks": [ { "instrument": "bass", "sequence": ["a", "a"] },
//                 { "instrument": "bass", "notes": "C4 . . ." } ] }
// A note token is a name and an octave (C4, F#3, Bb2) or "x" (the instrument's
// own frequency, for drums); "-" holds the previous note one step longer, "."
// is a step of silence. The loop is as long as the longest track; shorter
// tracks repeat under it, and release tails wrap to the start so it loops
// without a click.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/audio/AudioClip.h"

namespace dusk {

class MusicSynth {
public:
    /// The longest loop we make, in seconds.
    static constexpr float kMaximumLength = 120.0f;

    /// Renders the loop; nullptr with the reason in `error` when it cannot.
    static AudioClipPtr Render(const nlohmann::json& definition, const std::string& name,
                               std::string& error, std::string& warning);
    /// MIDI note number of "C4" (60), "F#3", "Bb2"...; -1 when it is not a note.
    static int NoteNumber(const std::string& token);
    /// Frequency in Hz of a MIDI note number (A4 = 69 = 440 Hz).
    static float NoteFrequency(int note);
};

}  // namespace dusk
