/*
 * Plays clips through a channel component and reads the effect back from a backend that only keeps
 * records. The channel finds its way to that backend through the audio service in the world, so
 * the service is added before the channel is used. Stepping the world moves playing time on, which
 * is how voices come to their end. A channel has one main clip, which Play restarts, and any
 * number of overlapping one-shots beside it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/FixedStepRunner.h"
#include "engine/core/World.h"

using namespace dusk;

namespace {

// The samples are all zero, since only name and length matter here; the sample count is seconds
// times kSampleRate, cut to a whole number.
AudioClipPtr Clip(const std::string& name, float seconds) {
    return std::make_shared<const AudioClip>(
        name, std::vector<int16_t>(static_cast<size_t>(seconds * AudioClip::kSampleRate)));
}

struct AudioChannelTest : ::testing::Test {
    World world;
    // Each frame moves the world on by 0.1 s, so Frames(3) is 0.3 s of playing time.
    FixedStepRunner run{world, 0.1};
    NullAudio* audio = nullptr;
    AudioChannel* channel = nullptr;

    void SetUp() override {
        auto backend = std::make_unique<NullAudio>();
        // The service takes ownership of the backend in the next line, so the plain pointer has to
        // be fetched first and must not outlive world.
        audio = backend.get();
        world.AddService<AudioService>(world, std::move(backend), "");
        channel = &world.CreateObject("Sfx").AddComponent<AudioChannel>();
    }
};

TEST_F(AudioChannelTest, OneShotsOverlapAtChannelVolumeAndEndAfterTheirLength) {
    channel->SetVolume(0.5f);
    channel->PlayOneShot(Clip("shot", 0.3f), 0.5f);
    run.Frames(1);
    channel->PlayOneShot(Clip("groan", 1.0f));
    ASSERT_EQ(audio->Plays().size(), 2u);
    EXPECT_EQ(audio->Plays()[0].channel, "Sfx");
    EXPECT_EQ(audio->Plays()[0].clip, "shot");
    // Channel volume times the shot's own: 0.5 × 0.5 = 0.25. The groan names no volume and gets
    // 0.5 × 1.
    EXPECT_FLOAT_EQ(audio->Plays()[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(audio->Plays()[1].volume, 0.5f);
    EXPECT_EQ(audio->PlayingCount(), 2) << "one-shots overlap";
    run.Frames(1);
    EXPECT_EQ(audio->PlayingCount(), 2) << "0.2 s of a 0.3 s clip";
    run.Frames(1);
    EXPECT_EQ(audio->PlayingCount(), 1) << "the shot ended at 0.3 s";
    EXPECT_FALSE(channel->IsPlaying()) << "one-shots are not the channel's clip";
}

TEST_F(AudioChannelTest, MuteSilencesWhatPlaysAndWhatStartsAndUnmuteRestores) {
    channel->SetClip(Clip("music", 2.0f));
    channel->SetLoop(true);
    channel->SetVolume(0.8f);
    channel->Play();
    // The backend numbers voices from 1 in the order they start, so the click below is voice 2.
    VoiceId music = 1;
    EXPECT_FLOAT_EQ(audio->VoiceVolume(music), 0.8f);

    channel->SetMute(true);
    EXPECT_FLOAT_EQ(audio->VoiceVolume(music), 0.0f);
    EXPECT_TRUE(channel->IsPlaying()) << "muted sound keeps playing";
    channel->PlayOneShot(Clip("click", 0.1f));
    EXPECT_FLOAT_EQ(audio->Plays().back().volume, 0.0f);

    channel->SetMute(false);
    EXPECT_FLOAT_EQ(audio->VoiceVolume(music), 0.8f);
    EXPECT_FLOAT_EQ(audio->VoiceVolume(2), 0.8f) << "the one-shot comes back too";
}

TEST_F(AudioChannelTest, LoopingClipPlaysOnAndStopEndsEverything) {
    channel->SetClip(Clip("loop", 0.25f));
    channel->SetLoop(true);
    channel->Play();
    channel->PlayOneShot(Clip("click", 5.0f));
    // One second is four rounds of the loop, and the click still has 4 s left, so Stop has two
    // voices to end.
    run.Frames(10);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_FLOAT_EQ(channel->ClipLength(), 0.25f);
    EXPECT_TRUE(audio->Plays()[0].loop);
    channel->Stop();
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_EQ(audio->PlayingCount(), 0);
}

TEST_F(AudioChannelTest, PlayRestartsAndAClipEndsUnlessLooping) {
    channel->SetClip(Clip("intro", 0.5f));
    channel->Play();
    run.Frames(3);
    channel->Play();
    EXPECT_EQ(audio->PlayingCount(), 1) << "restarting replaces the voice";
    // 0.4 s after the restart is 0.7 s after the first Play, past the clip's 0.5 s, so a voice
    // kept from before would have ended by now.
    run.Frames(4);
    EXPECT_TRUE(channel->IsPlaying());
    run.Frames(1);
    EXPECT_FALSE(channel->IsPlaying()) << "0.5 s after the restart";
}

TEST_F(AudioChannelTest, DeactivatingTheObjectStopsItsSound) {
    channel->SetClip(Clip("loop", 1.0f));
    channel->SetLoop(true);
    channel->Play();
    channel->GetGameObject().SetActive(false);
    EXPECT_EQ(audio->PlayingCount(), 0);
    channel->Play();
    EXPECT_EQ(audio->Plays().size(), 1u) << "an inactive channel does not play";
}

TEST_F(AudioChannelTest, TheNullBackendKeepsOnlyTheRecentPlays) {
    // A headless soak plays a sound for every shot: the records must not grow with it.
    const AudioClipPtr shot = Clip("shot", 0.0f);
    const size_t total = 3 * NullAudio::kKeptPlays + 7;
    for (size_t i = 0; i < total; ++i) channel->PlayOneShot(shot, i == total - 1 ? 0.5f : 1.0f);
    EXPECT_LE(audio->Plays().size(), NullAudio::kKeptPlays);
    // The lower bound leaves room for dropping old records in batches, as long as half the limit
    // remains.
    EXPECT_GE(audio->Plays().size(), NullAudio::kKeptPlays / 2);
    EXPECT_FLOAT_EQ(audio->Plays().back().volume, 0.5f) << "the newest play is kept";
}

TEST(AudioChannelWithoutService, KeepsStateSilently) {
    World world;
    auto& channel = world.CreateObject("Music").AddComponent<AudioChannel>();
    channel.SetClip(Clip("tune", 1.0f));
    channel.SetVolume(3.0f);
    // With no AudioService in the world there is nothing to play on, so Play has to pass quietly
    // and leave the channel not playing.
    channel.Play();
    EXPECT_FALSE(channel.IsPlaying());
    EXPECT_FLOAT_EQ(channel.Volume(), 1.0f) << "volume is clamped to 0–1";
}

}  // namespace
