// Every sound definition the game ships: it renders without a warning, stays
// below full scale, and the ones that loop meet themselves without a click.
// With DUSKTOWN_SOUND_WAV_DIR set, every clip is also written there as a WAV
// file for listening and for spectrograms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

using namespace dusk;

namespace {

const std::string kFolder = std::string(DUSKTOWN_TEST_ASSETS) + "/sounds";

nlohmann::json Definition(const std::string& id) {
    std::ifstream in(kFolder + "/" + id + ".json");
    return nlohmann::json::parse(in, nullptr, false);
}

/// Whether the clip is meant to repeat on a looping or music channel.
bool Loops(const nlohmann::json& def) {
    bool music = def.value("type", std::string("sfx")) == "music";
    return def.value("loop", music);
}

/// The largest sample-to-sample step the clip takes anywhere but at the seam, ignoring the
/// loudest thousandth (drum onsets and noise): what a click has to stand out from.
int TypicalLargeStep(const std::vector<int16_t>& s) {
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    auto at = steps.begin() + static_cast<long>(steps.size() * 999 / 1000);
    std::nth_element(steps.begin(), at, steps.end());
    return *at;
}

void WriteWav(const AudioClip& clip) {
    const char* dir = std::getenv("DUSKTOWN_SOUND_WAV_DIR");
    if (!dir || !*dir) return;
    auto wav = clip.ToWav();
    std::string name = clip.Name();
    std::replace(name.begin(), name.end(), '#', '-');
    std::ofstream(std::string(dir) + "/" + name + ".wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}

TEST(SoundAssets, EveryDefinitionRendersCleanlyBelowFullScale) {
    test::LogCapture log;
    ClipLibrary library(kFolder);
    auto ids = library.DefinitionIds();
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) {
        const auto& clips = library.Variants(id);
        ASSERT_FALSE(clips.empty()) << id;
        bool loops = Loops(Definition(id));
        for (const AudioClipPtr& clip : clips) {
            const auto& s = clip->Samples();
            int peak = 0;
            for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
            EXPECT_LE(peak, 0.95 * 32767) << clip->Name() << " clips";
            EXPECT_GE(peak, 0.05 * 32767) << clip->Name() << " is barely audible";
            EXPECT_GT(clip->Length(), 0.03f) << clip->Name();
            EXPECT_LT(clip->Length(), 30.0f) << clip->Name();
            if (loops) {
                int seam = std::abs(s.front() - s.back());
                EXPECT_LE(seam, std::max(330, TypicalLargeStep(s)))
                    << clip->Name() << " clicks where it loops";
            } else {
                EXPECT_LT(std::abs(s.back()), 330) << clip->Name() << " ends abruptly";
            }
            WriteWav(*clip);
        }
    }
    const auto warnings = log.Messages(LogLevel::Warning);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST(SoundAssets, PreloadMakesEveryClipOnceAndSharesItWithTheGame) {
    ClipLibrary library(kFolder);
    library.Preload();
    AudioClipPtr early = library.Get("music-wave");  // likely before the worker gets there
    library.WaitForPreload();
    EXPECT_EQ(library.Get("music-wave"), early) << "one clip, whoever made it first";
    for (const std::string& id : library.DefinitionIds()) EXPECT_TRUE(library.Get(id)) << id;
    ClipLibrary abandoned(kFolder);
    abandoned.Preload();  // destroyed at once: stops after its current clip
}

TEST(SoundAssets, EverySoundTheGameAsksForExists) {
    // The game's one-shots, loops, groups played in turn, groans, tunes and ambience.
    const char* ids[] = {"ui-popup-open",       "ui-popup-close",      "ui-popup-open-reward",
                         "ui-merge-animation",  "sfx-reward-show",     "sfx-reward-animation",
                         "sfx-item-select",     "sfx-victory",         "drop-reward",
                         "ui-popup-confirm",    "ui-upgrade-general",  "ui-special-ability-confirm",
                         "ui-ad-appear",        "ui-ad-disappear",     "ui-wave-start",
                         "ui-wave-completed",   "tower-building",      "tower-destroyed",
                         "worker-store-gold",   "bomb-impact",         "sfx-nuclear-launch",
                         "sfx-nuclear-reticle", "sfx-nuclear-impact",  "building-appears",
                         "building-finished",   "tower-basic-attack",  "bullet-impact",
                         "enemy-dies",          "truck-explodes",      "meatball-attacks",
                         "punk-attacks",        "jetman-attacks",      "pyroman-attacks",
                         "truck-attacks",       "worker-looting",      "zombie-groan",
                         "music-intro",         "music-plan",          "music-wave",
                         "ambient-desert",      "ambient-desert-storm"};
    ClipLibrary library(kFolder);
    auto defined = library.DefinitionIds();
    for (const char* id : ids)
        EXPECT_TRUE(std::binary_search(defined.begin(), defined.end(), std::string(id))) << id;
}

}  // namespace
