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

using namespace dusk;
using nlohmann::json;

namespace {

int ZeroCrossings(const AudioClip& clip, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((clip.Samples()[i - 1] < 0) != (clip.Samples()[i] < 0)) ++n;
    return n;
}

double Energy(const AudioClip& clip, size_t from, size_t to) {
    double e = 0;
    for (size_t i = from; i < to; ++i) e += std::abs(clip.Samples()[i]);
    return e;
}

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
    EXPECT_NEAR(clip->Length(), 0.105f, 1e-3);
    clip = Sfx({{"hold", 500}, {"release", 0}}, &warning);
    EXPECT_LE(clip->Length(), SoundSynth::kMaximumLength);
}

TEST(MusicSynth, NoteNames) {
    struct Case {
        const char* token;
        int note;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"F#3", 54}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127},
                 {"H4", -1}, {"C", -1},  {"C44", -1}, {"c4", -1},  {"A#", -1}, {"G#9", -1}};
    for (const Case& c : cases) EXPECT_EQ(MusicSynth::NoteNumber(c.token), c.note) << c.token;
    EXPECT_NEAR(MusicSynth::NoteFrequency(57), 220.0f, 1e-3);
}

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
    EXPECT_NEAR(Energy(*clip, 0, half), Energy(*clip, half, 2 * half),
                Energy(*clip, 0, half) * 0.2);
}

TEST(MusicSynth, BrokenSongsAreRefused) {
    json unknownInstrument = Song();
    unknownInstrument["tracks"][0]["instrument"] = "tuba";
    json badNote = Song();
    badNote["patterns"]["a"] = "C4 Q9";
    json unknownPattern = Song();
    unknownPattern["tracks"][0]["sequence"] = {"a", "zz"};
    json tooFast = Song();
    tooFast["tempo"] = 9000;
    for (const json& song : {unknownInstrument, badNote, unknownPattern, tooFast}) {
        std::string error, warning;
        EXPECT_EQ(MusicSynth::Render(song, "x", error, warning), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST(ClipLibrary, CachesAndReportsAMissingOrBrokenDefinitionOnce) {
    auto dir = std::filesystem::temp_directory_path() /
               ("dusktown-cliplib-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "beep.json") << R"({"wave":"sine","hold":0.1})";
    std::ofstream(dir / "broken.json") << R"({"wave":)";
    std::ofstream(dir / "wrongtype.json") << R"({"type":"music","tempo":"fast"})";
    int warnings = 0;
    Log::SetConsoleSink([&](LogLevel l, std::string_view, std::string_view) {
        if (l == LogLevel::Warning) ++warnings;
    });
    ClipLibrary lib(dir.string());
    auto beep = lib.Get("beep");
    EXPECT_TRUE(beep);
    EXPECT_EQ(lib.Get("beep"), beep) << "made once, then cached";
    for (const char* id : {"broken", "broken", "wrongtype", "missing", "missing", "../beep"})
        EXPECT_EQ(lib.Get(id), nullptr) << id;
    EXPECT_EQ(warnings, 4);
    Log::SetConsoleSink({});
    std::filesystem::remove_all(dir);
}

TEST(ClipLibrary, EverySoundOfTheGameRenders) {
    ClipLibrary lib(std::string(DUSKTOWN_TEST_ASSETS) + "/sounds");
    auto ids = lib.DefinitionIds();
    EXPECT_FALSE(ids.empty());
    for (const std::string& id : ids) {
        auto clip = lib.Get(id);
        ASSERT_TRUE(clip) << id;
        EXPECT_GT(clip->Length(), 0.01f) << id;
        EXPECT_LT(clip->Length(), 30.0f) << id;
    }
}

}  // namespace
