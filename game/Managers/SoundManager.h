#pragma once
// Plays every sound of the game by id through six channels on child objects:
// one for one-shots, two looping ones (a loop cross-fades into its own restart
// from one to the other), the music and two ambient loops. Music alternates
// between the planning tune (after the intro, the first time) and the wave tune;
// zombie groans are limited by how many zombies are alive; the save record's
// sound and music switches mute the channels. Listens to "Data.Loaded",
// "Settings.Changed", "Wave.Start", "Wave.End" and "Game.Over" while enabled.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/Managers/Sound.h"

namespace dusk {
class ClipLibrary;
}

namespace dusk::game {

class SoundManager : public Component {
public:
    static inline Ref<SoundManager> Instance;

    /// One sound the manager started: the channel's object name, the sound id asked
    /// for, the clip that plays and the frame it started in.
    struct PlayedSound {
        std::string channel;
        std::string id;
        std::string clip;
        int frame = 0;
    };
    /// How many played sounds RecentSounds keeps.
    static constexpr size_t kRecentSounds = 500;
    /// Real seconds a groan counts against the limit.
    static constexpr float kGroanSeconds = 5.0f;

    // Channels, made as children of the manager's object at Awake.
    Ref<AudioChannel> soundSource;
    Ref<AudioChannel> loopingSource;
    Ref<AudioChannel> loopingSource2;
    Ref<AudioChannel> musicSource;
    Ref<AudioChannel> mainDesertSource;
    Ref<AudioChannel> desertStormSource;

    /// The single clips and the groups by id; the game's own tables unless replaced.
    std::vector<Sound> sounds = AuthoredSounds();
    std::vector<Sounds> soundsRoundRobin = AuthoredGroups();
    Sound musicIntro{"music-intro"};
    Sound musicPlan{"music-plan"};
    Sound musicWave{"music-wave"};
    Sounds zombieGroan{"zombie-groan"};
    /// The wind heard all the time; the storm swells in during a wave.
    Sound mainDesert{"ambient-desert", {}, nullptr, 0.6f};
    Sound desertStorm{"ambient-desert-storm", {}, nullptr, 0.45f};

    /// The game's table of single clips (docs/sounds.md).
    static std::vector<Sound> AuthoredSounds();
    /// The game's table of groups played in turn.
    static std::vector<Sounds> AuthoredGroups();

    /// Plays the sound `id` once on the one-shot channel, or looping: without a
    /// transition on the looping channel (another user of the same loop shares it),
    /// with one as a cross-fade loop that replaces any running one. Nothing with
    /// sound off; an id no table holds is logged once.
    void PlaySoundClip(const std::string& id, bool looping = false, float loopingTransition = 0.0f);
    /// Plays the next clip of the group `id` at the group's volume, or at `volume`
    /// when that is above -1; the group's turn advances even past a missing clip.
    void PlayRoundRobinClip(const std::string& id, float volume = -1.0f);
    /// Plays `clip` once on the one-shot channel.
    void PlayOneClip(const AudioClipPtr& clip, float volume);
    /// Loops `clip` on the looping channel; when it loops there already, one more user
    /// shares it instead.
    void PlayLoopingClip(const AudioClipPtr& clip, float volume = 1.0f);
    /// One user of the loop is done: the loop (and any cross-fade loop) stops once the
    /// last user is.
    void StopLoopingClip();
    /// Users of the running loop (0 = none runs).
    int LoopUsers() const { return _loopUsers; }

    /// A random groan, while fewer groans started in the last kGroanSeconds real
    /// seconds than GroanLimit allows for the zombies alive now.
    void PlayZombieGroan();
    /// Groans that may sound at once with `alive` zombies alive.
    static int GroanLimit(int alive);
    /// Groans counting against the limit now.
    int PlayingGroans();

    /// Reads the switches of the save record, mutes the channels by them, then SetGameMusic.
    void CheckSoundSettings();
    /// The planning tune between waves and after a game over (the intro first, the
    /// very first time), the wave tune during a wave; a tune already playing goes on.
    void SetGameMusic();
    /// The tune playing on the music channel now ("music-intro", "music-plan",
    /// "music-wave"), empty for none; muted music still counts as playing.
    std::string CurrentMusic() const;

    bool SoundOn() const { return _soundOn; }
    bool MusicOn() const { return _musicOn; }
    /// The last kRecentSounds sounds started, oldest first.
    const std::deque<PlayedSound>& RecentSounds() const { return _recent; }

    void Describe(nlohmann::json& out) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    AudioChannel& MakeChannel(const char* name);
    ClipLibrary* Library() const;
    bool IsPending(const Sound& sound) const;
    const AudioClipPtr& ClipOf(Sound& sound);
    const std::vector<AudioClipPtr>& ClipsOf(Sounds& group);
    bool IsKnownOrLog(const std::string& id, bool found);
    void OneShot(const std::string& id, const AudioClipPtr& clip, float volume);
    void ApplySwitches();
    int AliveZombies() const;
    void Record(const AudioChannel* channel, const std::string& id, const AudioClipPtr& clip);

    bool IsWaveRunning() const;
    void SetMusicFor(bool waveRunning);
    bool IsPlaying(const Sound& tune) const;
    bool IsTune(const Sound& tune) const;
    void PlayTune(Sound& tune);
    Routine StartTuneWhenMade();
    void StartTune();
    Routine PlanAfterIntro(float seconds);
    Routine StartAmbience();
    void UpdateAmbience(bool waveRunning);
    void OnWaveStart();
    void OnWaveEnd();
    void OnGameOver();

    void StopCrossFade();
    Routine CrossFadeLoop(Sound sound, float transition);

    bool _start = true;
    bool _soundOn = true;
    bool _musicOn = true;
    std::vector<double> _groanStarts;  // real time of each groan still counting
    // Groans come on real time, which the battle speed changes: their choice draws from a
    // stream of their own, so what the player hears never changes how a run plays out.
    RandomGenerator _voices{0x9e3779b9u};
    RoutineHandle _crossFade;
    RoutineHandle _planAfterIntro;
    Sound* _tune = nullptr;  // what the music channel plays, or is about to
    RoutineHandle _tuneStart;
    int _loopUsers = 0;
    std::set<std::string, std::less<>> _unknownIds;
    std::deque<PlayedSound> _recent;
};

}  // namespace dusk::game
