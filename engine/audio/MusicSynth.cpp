/*
 * Turns note patterns into one mixed clip. Render reads instruments and patterns first, then
 * resolves each track against them, and ParsePattern appends all of a track's texts to one note
 * list with steps counted from the track's start. The longest track sets the length; notes are
 * then rendered from their own copy of the instrument into a shared buffer. Errors return nullptr
 * and end the work, while odd settings read through ReadClampedFloat leave a warning and go on.
 */
#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/audio/Tone.h"

namespace dusk {
namespace {

struct Note {
    int step;
    int steps;
    float frequency;  // 0 = the instrument's own
};

/// Splits a pattern into notes; false (and `error`) on a bad token.
bool ParsePattern(const std::string& text, int firstStep, std::vector<Note>& notes, int& steps,
                  std::string& error) {
    std::istringstream in(text);
    std::string token;
    int step = firstStep;
    size_t heldFrom = notes.size();  // the notes "-" extends: those of the last token
    bool held = false;
    while (in >> token) {
        if (token == "-") {
            // A "-" with no note to hold, at the start of a text or after ".", is a silent step:
            // "C4 - . -" gives one note of two steps in a pattern of four.
            if (held)
                for (size_t i = heldFrom; i < notes.size(); ++i) ++notes[i].steps;
        } else if (token == ".") {
            held = false;
        } else {
            heldFrom = notes.size();
            // A chord is notes joined by "+": "C4+E4+G4".
            std::istringstream chord(token);
            std::string part;
            while (std::getline(chord, part, '+')) {
                if (part == "x") {
                    notes.push_back({step, 1, 0.0f});
                    continue;
                }
                int n = MusicSynth::NoteNumber(part);
                if (n < 0) {
                    error = "bad note \"" + token + "\"";
                    return false;
                }
                notes.push_back({step, 1, MusicSynth::NoteFrequency(n)});
            }
            held = notes.size() > heldFrom;
        }
        ++step;
    }
    steps = step - firstStep;
    return true;
}

}  // namespace

int MusicSynth::NoteNumber(const std::string& token) {
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return -1;
    int note = semitone[token[0] - 'A'];
    size_t i = 1;
    if (token[i] == '#')
        ++note, ++i;
    else if (token[i] == 'b')
        --note, ++i;
    if (i >= token.size()) return -1;
    bool negative = token[i] == '-';
    if (negative) ++i;
    // Exactly one digit may remain, so "C10" and "C4x" are rejected.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '9') return -1;
    int octave = (token[i] - '0') * (negative ? -1 : 1);
    // Octaves change at C, so C4 is (4 + 1) * 12 + 0 = 60; Cb4 has note -1 and lands on 59, the
    // same as B3.
    int midi = (octave + 1) * 12 + note;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

float MusicSynth::NoteFrequency(int note) {
    // Each octave of 12 notes doubles the frequency: C4 is 440 * 2^(-9/12), about 261.6 Hz.
    return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

AudioClipPtr MusicSynth::Render(const nlohmann::json& definition, const std::string& name,
                                std::string& error, std::string& warning) {
    if (!definition.is_object()) {
        error = "a music definition must be a JSON object";
        return nullptr;
    }
    float tempo = definition.value("tempo", 100.0f);
    int stepsPerBeat = definition.value("stepsPerBeat", 2);
    float volume = std::clamp(definition.value("volume", 1.0f), 0.0f, 1.0f);
    // The negated form also rejects a NaN tempo, which `tempo < 20 || tempo > 400` would let
    // through.
    if (!(tempo >= 20.0f && tempo <= 400.0f) || stepsPerBeat < 1 || stepsPerBeat > 16) {
        error = "\"tempo\" must be 20–400 and \"stepsPerBeat\" 1–16";
        return nullptr;
    }
    // At tempo 96 with 2 steps per beat a step lasts 60 / 96 / 2 = 0.3125 s.
    const double stepSeconds = 60.0 / tempo / stepsPerBeat;

    std::map<std::string, Tone> instruments;
    if (auto it = definition.find("instruments"); it != definition.end() && it->is_object())
        for (const auto& [key, value] : it->items()) instruments[key].Read(value, warning);
    std::map<std::string, std::string> patterns;
    if (auto it = definition.find("patterns"); it != definition.end() && it->is_object())
        for (const auto& [key, value] : it->items())
            if (value.is_string()) patterns[key] = value.get<std::string>();

    auto tracks = definition.find("tracks");
    if (tracks == definition.end() || !tracks->is_array() || tracks->empty()) {
        error = "\"tracks\" must be a non-empty array";
        return nullptr;
    }
    struct Track {
        Tone instrument;
        std::vector<Note> notes;
        int steps = 0;
        float pitch = 1.0f;
    };
    std::vector<Track> parsed;
    for (const auto& t : *tracks) {
        Track track;
        std::string inst = t.is_object() ? t.value("instrument", std::string()) : std::string();
        auto found = instruments.find(inst);
        if (found == instruments.end()) {
            error = "track with unknown instrument \"" + inst + "\"";
            return nullptr;
        }
        track.instrument = found->second;
        // A track may play its instrument louder or softer, or its notes transposed.
        float transpose = 0.0f, level = 1.0f;
        ReadClampedFloat(t, "transpose", transpose, -48.0f, 48.0f, warning);
        ReadClampedFloat(t, "volume", level, 0.0f, 1.0f, warning);
        // Rounded to whole semitones: 12 doubles the pitch, and 6.6 counts as 7.
        track.pitch = std::exp2(std::round(transpose) / 12.0f);
        track.instrument.volume *= level;
        std::vector<std::string> texts;
        // When both keys are present the "notes" text plays first and the sequence follows it.
        if (auto n = t.find("notes"); n != t.end() && n->is_string()) texts.push_back(*n);
        if (auto s = t.find("sequence"); s != t.end() && s->is_array()) {
            for (const auto& p : *s) {
                auto pattern = p.is_string() ? patterns.find(p.get<std::string>()) : patterns.end();
                if (pattern == patterns.end()) {
                    error = "sequence names an unknown pattern";
                    return nullptr;
                }
                texts.push_back(pattern->second);
            }
        }
        for (const std::string& text : texts) {
            int steps = 0;
            if (!ParsePattern(text, track.steps, track.notes, steps, error)) return nullptr;
            track.steps += steps;
        }
        // A track without steps must not get through: `repeat * t.steps < loopSteps` below would
        // stay true for ever.
        if (track.steps > 0) parsed.push_back(std::move(track));
    }
    int loopSteps = 0;
    for (const Track& t : parsed) loopSteps = std::max(loopSteps, t.steps);
    if (loopSteps == 0) {
        error = "no notes";
        return nullptr;
    }
    // A jingle ("loop": false) plays once and keeps its last notes' tails; a loop wraps them.
    const bool loop = definition.value("loop", true);
    double seconds = loopSteps * stepSeconds;
    if (seconds > kMaximumLength) {
        error = "longer than the limit";
        return nullptr;
    }
    double tail = 0.0;
    if (!loop)
        for (const Track& t : parsed)
            tail = std::max(tail, static_cast<double>(t.instrument.envelope.release +
                                                      t.instrument.envelope.decay));

    const int rate = AudioClip::kSampleRate;
    std::vector<float> mix(static_cast<size_t>(std::lround((seconds + tail) * rate)), 0.0f);
    RandomGenerator noise(definition.value("seed", 1u));
    for (const Track& t : parsed) {
        // Shorter tracks start again until the loop is full: 6 steps under 16 start at 0, 6 and
        // 12, and the last pass keeps only its notes before step 4.
        for (int repeat = 0; repeat * t.steps < loopSteps; ++repeat) {
            for (const Note& n : t.notes) {
                int step = repeat * t.steps + n.step;
                // The notes are in order of step, so the rest would start too late as well.
                if (step >= loopSteps) break;
                Tone tone = t.instrument;
                if (n.frequency > 0.0f) {
                    // A slide written for the instrument keeps its interval on every note.
                    if (tone.frequencyEnd >= 0.0f && tone.frequency > 0.0f)
                        tone.frequencyEnd *= n.frequency / tone.frequency;
                    // Set after the slide, whose ratio needs the instrument's own frequency.
                    tone.frequency = n.frequency;
                }
                // This also shifts "x" notes, which keep the instrument's frequency.
                if (t.pitch != 1.0f) tone.Scale(t.pitch);
                Envelope& env = tone.envelope;
                // The instrument's own hold is replaced so that the release begins where the
                // note's steps end: 0.625 s with a 0.005 s attack and no decay holds for 0.62 s.
                // Attack and decay longer than the note leave no hold and are not shortened.
                env.hold = std::max(
                    0.0f, static_cast<float>(n.steps * stepSeconds) - env.attack - env.decay);
                // Computed from the step number rather than summed, so rounding does not build up
                // over the loop.
                size_t offset = static_cast<size_t>(std::lround(step * stepSeconds * rate));
                tone.Render(mix, offset, rate, noise, loop);
            }
        }
    }
    for (float& s : mix) s *= volume;
    return AudioClip::FromFloat(name, mix, rate);
}

}  // namespace dusk
