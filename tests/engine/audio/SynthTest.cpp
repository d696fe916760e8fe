/*
 * Renders sound effects and songs from JSON definitions and judges the samples by length, zero
 * crossings, loudness and the step at the loop seam. The synths hand back a clip, or null with an
 * error text, and report values they had to adjust as a warning. The clip library sits on top: it
 * reads definitions from a folder, renders on request, keeps the result and logs each problem. Its
 * tests write their own small definitions to a temporary folder and remove them at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MusicSynth.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

using namespace dusk;
using nlohmann::json;

namespace {

// Counts sign changes, with zero taken as positive. A sine changes sign twice per cycle, so
// crossings divided by seconds and then by 2 give its frequency in hertz.
int ZeroCrossings(const AudioClip& clip, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((clip.Samples()[i - 1] < 0) != (clip.Samples()[i] < 0)) ++n;
    return n;
}

// A sum of absolute sample values: exactly 0 means digital silence, and two results compare fairly
// only over ranges of equal length.
double Energy(const AudioClip& clip, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += std::abs(clip.Samples()[i]);
    return e;
}

// Drops the error text, so a refused definition shows only as a null clip. A caller's warning is
// overwritten on each call, with an empty text when there was nothing to report.
AudioClipPtr Sfx(const json& j, std::string* warning = nullptr) {
    std::string error, warn;
    auto clip = SoundSynth::Render(j, "test", error, warn);
    if (warning) *warning = warn;
    return clip;
}

TEST(SoundSynth, LengthIsTheLongestLayerAndRenderingRepeats) {
    json def = {
        {"layers",
         {{{"wave", "square"}, {"attack", 0.01}, {"hold", 0.1}, {"release", 0.09}},
          {{"wave", "noise"}, {"attack", 0}, {"hold", 0.1}, {"delay", 0.2}, {"release", 0}}}}};
    auto a = Sfx(def), b = Sfx(def);
    ASSERT_TRUE(a && b);
    // The first layer lasts 0.01 + 0.1 + 0.09 = 0.2 s; the second starts at 0.2 s and lasts 0.1 s,
    // so it ends last, at 0.3 s.
    EXPECT_NEAR(a->Length(), 0.3f, 1e-4);
    EXPECT_EQ(a->Samples(), b->Samples()) << "noise is seeded, so the same file sounds the same";
    def["seed"] = 99;
    EXPECT_NE(Sfx(def)->Samples(), a->Samples());
}

TEST(SoundSynth, PitchSlideLowersTheFrequency) {
    auto clip = Sfx({{"wave", "sine"},
                     {"frequency", 2000},
                     {"frequencyEnd", 200},
                     {"attack", 0},
                     {"hold", 1.0},
                     {"release", 0}});
    ASSERT_TRUE(clip);
    size_t n = clip->Samples().size();
    // The clip lasts one second, so each window is 0.1 s long, which is the 0.1 divided by below.
    int first = ZeroCrossings(*clip, 0, n / 10), last = ZeroCrossings(*clip, n - n / 10, n);
    // 2 kHz → 200 Hz exponentially: ~1.8 kHz in the first tenth, ~230 Hz in the last.
    EXPECT_NEAR(first / 0.1 / 2, 1800, 150);
    EXPECT_NEAR(last / 0.1 / 2, 230, 40);
}

TEST(SoundSynth, EnvelopeStartsAndEndsSilent) {
    auto clip = Sfx({{"wave", "square"}, {"attack", 0.05}, {"hold", 0.1}, {"release", 0.05}});
    ASSERT_TRUE(clip);
    EXPECT_LT(std::abs(clip->Samples().front()), 100);
    EXPECT_LT(std::abs(clip->Samples().back()), 100);
    size_t mid = clip->Samples().size() / 2;
    // The middle lies at 0.1 s, inside the hold from 0.05 to 0.15 s, while the first 200 samples
    // are still at the foot of the attack.
    EXPECT_GT(Energy(*clip, mid - 100, mid + 100), Energy(*clip, 0, 200) * 5);
}

TEST(SoundSynth, BadDefinitionsAreRefusedAndOddValuesClamped) {
    for (const json& bad : {json::array(), json{{"layers", json::array()}}, json{{"layers", 3}}}) {
        std::string error, warning;
        EXPECT_EQ(SoundSynth::Render(bad, "bad", error, warning), nullptr) << bad.dump();
        EXPECT_FALSE(error.empty());
    }
    std::string warning;
    auto clip = Sfx({{"wave", "kazoo"}, {"hold", -1}, {"release", 0.1}}, &warning);
    ASSERT_TRUE(clip) << "a usable definition still renders";
    EXPECT_FALSE(warning.empty());
    // The negative hold counts as 0. That leaves the release of 0.1 s, and the 0.005 s beyond it
    // comes from values the definition does not set.
    EXPECT_NEAR(clip->Length(), 0.105f, 1e-3);
    clip = Sfx({{"hold", 500}, {"release", 0}}, &warning);
    EXPECT_LE(clip->Length(), SoundSynth::kMaximumLength);
}

TEST(SoundSynth, RepeatedStrikesStartAtEachIntervalAndRiseInPitch) {
    auto clip = Sfx({{"wave", "sine"},
                     {"frequency", 1000},
                     {"attack", 0},
                     {"hold", 0.05},
                     {"release", 0},
                     {"repeat", 3},
                     {"interval", 0.1},
                     {"repeatPitch", 2}});
    ASSERT_TRUE(clip);
    // The strikes start at 0, 0.1 and 0.2 s and last 0.05 s each, so the clip ends at 0.25 s with
    // no gap after the last.
    EXPECT_NEAR(clip->Length(), 0.25f, 1e-3);
    auto at = [](double seconds) { return static_cast<size_t>(seconds * AudioClip::kSampleRate); };
    for (int strike = 0; strike < 3; ++strike) {
        double start = strike * 0.1;
        EXPECT_GT(Energy(*clip, at(start), at(start + 0.04)), 0) << strike;
        if (strike < 2) {
            // The window stays 5 ms clear of the end of this strike and of the start of the next.
            EXPECT_EQ(Energy(*clip, at(start + 0.055), at(start + 0.095)), 0)
                << "silent after strike " << strike;
        }
        double hz = ZeroCrossings(*clip, at(start), at(start + 0.05)) / 0.05 / 2;
        // The shift doubles the pitch for each strike: 1000, 2000, 4000 Hz. In a window of 0.05 s
        // one crossing more or less moves the result by 10 Hz, which the tolerance of 20 Hz and up
        // allows for.
        EXPECT_NEAR(hz, 1000 << strike, 20 << strike);
    }
}

TEST(SoundSynth, PitchAndPeakApplyToTheWholeEffect) {
    json def = {{"layers",
                 {{{"wave", "sine"}, {"frequency", 500}, {"hold", 0.2}, {"volume", 0.3}},
                  {{"wave", "sine"}, {"frequency", 500}, {"hold", 0.2}, {"volume", 0.3}}}}};
    auto plain = Sfx(def);
    // Set beside the layers, these two act on the mix. Pitch must leave the length alone, because
    // the crossings of both clips are counted over the sample count of the plain one.
    def["pitch"] = 2.0;
    def["peak"] = 0.5;
    auto scaled = Sfx(def);
    ASSERT_TRUE(plain && scaled);
    size_t n = plain->Samples().size();
    EXPECT_NEAR(ZeroCrossings(*scaled, 0, n), 2 * ZeroCrossings(*plain, 0, n), 4);
    int peak = 0;
    for (int16_t v : scaled->Samples()) peak = std::max(peak, std::abs(int(v)));
    // The loudest sample is brought to half of full scale, about 16383, whatever the layers add up
    // to.
    EXPECT_NEAR(peak, 0.5 * 32767, 2);
}

TEST(SoundSynth, ACrossFadedLoopMeetsItselfWithoutAClick) {
    // 440.5 Hz over 0.5 s ends a quarter cycle off: cut plainly, the seam jumps a full swing.
    json def = {{"loop", true}, {"length", 0.5}, {"wave", "sine"}, {"frequency", 440.5},
                {"attack", 0},  {"hold", 0.6},   {"release", 0}};
    auto seam = [](const AudioClip& c) {
        return std::abs(c.Samples().back() - c.Samples().front());
    };
    json cut = def;
    cut["loop"] = false;
    auto plain = Sfx(cut);
    // The hold of 0.6 s runs on past the cut at 0.5 s, which leaves enough sound beyond the seam
    // to cover a fade of 0.05 s.
    def["crossfade"] = 0.05;
    auto looped = Sfx(def);
    ASSERT_TRUE(plain && looped);
    EXPECT_NEAR(looped->Length(), 0.5f, 1e-4);
    EXPECT_GT(seam(*plain), 20000);
    // One step of a full-scale 440 Hz sine is at most ~2050.
    EXPECT_LT(seam(*looped), 2100);
}

TEST(MusicSynth, NoteNames) {
    struct Case {
        const char* token;
        int note;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127},
                 {"H4", -1}, {"C", -1},  {"C44", -1}, {"c4", -1},  {"A#", -1}, {"G#9", -1}};
    // Numbers follow (octave + 1) × 12 + semitone: F#3 is 4 × 12 + 6 = 54. The range is 0 to 127,
    // so G9 is the last valid note and G#9, at 128, gives -1 like a malformed name.
    for (const Case& c : cases) EXPECT_EQ(MusicSynth::NoteNumber(c.token), c.note) << c.token;
    // 57 is A3, one octave below A4 at 440 Hz.
    EXPECT_NEAR(MusicSynth::NoteFrequency(57), 220.0f, 1e-3);
}

// At 120 beats a minute and two steps a beat, a step lasts 0.25 s. The lead runs through patterns
// a and b, 8 steps or 2 s, and the drum line has only 2 steps. The song is returned by value, so
// each test changes its own copy.
json Song() {
    return {{"type", "music"},
            {"tempo", 120},
            {"stepsPerBeat", 2},
            {"instruments",
             {{"lead", {{"wave", "square"}, {"release", 0.05}}},
              {"drum", {{"wave", "noise"}, {"release", 0.02}}}}},
            {"patterns", {{"a", "C4 - E4 ."}, {"b", "G4 - - -"}}},
            {"tracks",
             {{{"instrument", "lead"}, {"sequence", {"a", "b"}}},
              {{"instrument", "drum"}, {"notes", ". x"}}}}};
}

TEST(MusicSynth, LoopLengthFollowsTheLongestTrackAndShortOnesRepeat) {
    std::string error, warning;
    json song = Song();
    song["tracks"][0] = {{"instrument", "lead"}, {"notes", ". . . . . . . ."}};
    auto clip = MusicSynth::Render(song, "loop", error, warning);
    ASSERT_TRUE(clip) << error;
    EXPECT_NEAR(clip->Length(), 8 * 0.25f, 1e-4) << "8 steps of a quarter second";
    // The two-step drum line repeats under the silent lead: a hit in every half second.
    size_t half = clip->Samples().size() / 2;
    EXPECT_GT(Energy(*clip, 0, half), 0);
    // The hits are noise and differ from one another, so the halves agree only roughly, within a
    // fifth.
    EXPECT_NEAR(Energy(*clip, 0, half), Energy(*clip, half, 2 * half),
                Energy(*clip, 0, half) * 0.2);
}

TEST(MusicSynth, AChordIsItsNotesPlayedTogether) {
    std::string error, warning;
    json chord = Song();
    chord["tracks"] = {{{"instrument", "lead"}, {"notes", "C4+E4+G4 - . ."}}};
    json apart = Song();
    apart["tracks"] = {{{"instrument", "lead"}, {"notes", "C4 - . ."}},
                       {{"instrument", "lead"}, {"notes", "E4 - . ."}},
                       {{"instrument", "lead"}, {"notes", "G4 - . ."}}};
    // Both songs need the same volume, or their samples could not be compared one by one.
    chord["volume"] = apart["volume"] = 0.3;
    auto a = MusicSynth::Render(chord, "chord", error, warning);
    auto b = MusicSynth::Render(apart, "apart", error, warning);
    ASSERT_TRUE(a && b) << error;
    ASSERT_EQ(a->Samples().size(), b->Samples().size());
    int worst = 0;
    for (size_t i = 0; i < a->Samples().size(); ++i)
        worst = std::max(worst, std::abs(a->Samples()[i] - b->Samples()[i]));
    EXPECT_LE(worst, 2) << "only rounding apart";
    // Two silent clips would match as well, so this makes sure there was a chord to compare.
    EXPECT_GT(Energy(*a, 0, a->Samples().size() / 2), 0);
}

TEST(MusicSynth, AJingleKeepsItsLastTailWhereALoopWrapsIt) {
    std::string error, warning;
    json song = Song();
    // The note fills the fourth step, from 0.75 to 1.0 s, and its release of 0.05 s falls beyond
    // the last step. The loop keeps its 1.0 s and sounds that tail at its start; the jingle grows
    // to 1.05 s.
    song["tracks"] = {{{"instrument", "lead"}, {"notes", ". . . C4"}}};
    auto loop = MusicSynth::Render(song, "loop", error, warning);
    song["loop"] = false;
    auto jingle = MusicSynth::Render(song, "jingle", error, warning);
    ASSERT_TRUE(loop && jingle) << error;
    EXPECT_NEAR(loop->Length(), 1.0f, 1e-4);
    EXPECT_NEAR(jingle->Length(), 1.05f, 1e-3) << "four steps and the lead's release";
    EXPECT_GT(Energy(*loop, 0, 400), 0) << "the loop's last note rings into its start";
    EXPECT_EQ(Energy(*jingle, 0, 400), 0);
    EXPECT_LT(std::abs(jingle->Samples().back()), 100);
}

TEST(MusicSynth, BrokenSongsAreRefused) {
    json unknownInstrument = Song();
    unknownInstrument["tracks"][0]["instrument"] = "tuba";
    json badNote = Song();
    badNote["patterns"]["a"] = "C4 Q9";
    json unknownPattern = Song();
    unknownPattern["tracks"][0]["sequence"] = {"a", "zz"};
    json tooFast = Song();
    // A tempo out of range makes the whole song fail, unlike the odd values of a sound effect,
    // which are clamped with a warning.
    tooFast["tempo"] = 9000;
    for (const json& song : {unknownInstrument, badNote, unknownPattern, tooFast}) {
        std::string error, warning;
        EXPECT_EQ(MusicSynth::Render(song, "x", error, warning), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ClipLibrary, CachesAndReportsAMissingOrBrokenDefinitionOnce) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() /
               ("dusktown-cliplib-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the library reads it.
    std::ofstream(dir / "beep.json") << R"({"wave":"sine","hold":0.1})";
    std::ofstream(dir / "broken.json") << R"({"wave":)";
    // This one parses as JSON and fails only later, because its tempo is a text.
    std::ofstream(dir / "wrongtype.json") << R"({"type":"music","tempo":"fast"})";
    test::LogCapture log;
    ClipLibrary lib(dir.string());
    auto beep = lib.Get("beep");
    EXPECT_TRUE(beep);
    // The pointers are compared, not the samples: a second render would sound the same but be
    // another object.
    EXPECT_EQ(lib.Get("beep"), beep) << "made once, then cached";
    for (const char* id : {"broken", "broken", "wrongtype", "missing", "missing", "../beep"})
        EXPECT_EQ(lib.Get(id), nullptr) << id;
    // Six lookups name four different ids; the repeats of broken and missing must not be logged
    // again.
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 4u);
    std::filesystem::remove_all(dir);
}

TEST(ClipLibrary, VariantsMakeOneClipEachOverTheSharedDefinition) {
    auto dir = std::filesystem::temp_directory_path() /
               ("dusktown-variants-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each variant overrides keys of the shared definition: the second doubles the pitch, the
    // third has a hold of the wrong type, and the last replaces the hold of 0.1 s by 0.3 s, which
    // makes it 0.2 s longer than the first.
    std::ofstream(dir / "shot.json") << R"({"wave":"sine","frequency":400,"hold":0.1,
        "variants":[{}, {"pitch":2}, {"hold":"long"}, {"hold":0.3}]})";
    std::ofstream(dir / "plain.json") << R"({"wave":"sine","hold":0.1})";
    test::LogCapture log;
    ClipLibrary lib(dir.string());
    const auto& shots = lib.Variants("shot");
    ASSERT_EQ(shots.size(), 4u) << "an odd value in a variant is clamped, not fatal";
    // Names count from 1 while the vector counts from 0, so index 1 is shot#2.
    EXPECT_EQ(shots[1]->Name(), "shot#2");
    size_t n = shots[0]->Samples().size();
    EXPECT_NEAR(ZeroCrossings(*shots[1], 0, n), 2 * ZeroCrossings(*shots[0], 0, n), 4);
    EXPECT_NEAR(shots[3]->Length(), shots[0]->Length() + 0.2f, 1e-3);
    // An id without a number means the first variant.
    EXPECT_EQ(lib.Get("shot"), shots[0]);
    EXPECT_EQ(lib.Get("shot#4"), shots[3]);
    EXPECT_EQ(lib.Get("shot#5"), nullptr);
    // A definition without variants counts as having exactly one, so #1 is the plain clip and #2
    // does not exist.
    EXPECT_EQ(lib.Get("plain#1"), lib.Get("plain"));
    EXPECT_EQ(lib.Get("plain#2"), nullptr);
    // The lookups of shot#5 and plain#2 return null without adding a warning of their own.
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u) << "the clamped variant";
    std::filesystem::remove_all(dir);
}

}  // namespace
