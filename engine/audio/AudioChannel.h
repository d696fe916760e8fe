#pragma once
// An audio channel on a game object: a clip it plays (once or looping) and any
// number of overlapping one-shots, all under the channel's volume and mute.
// Muting keeps everything playing silently, so unmuting resumes where the
// sound is. Disabling or destroying the channel stops its sound.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace dusk {

class AudioService;

class AudioChannel : public Component {
public:
    const AudioClipPtr& Clip() const { return _clip; }
    /// Sets the channel's clip; stops the clip that was playing.
    void SetClip(AudioClipPtr clip);
    bool Loop() const { return _loop; }
    /// Whether the next Play loops the clip.
    void SetLoop(bool loop) { _loop = loop; }
    float Volume() const { return _volume; }
    /// 0–1; applies at once to everything the channel plays.
    void SetVolume(float volume);
    bool IsMuted() const { return _mute; }
    void SetMute(bool mute);

    /// Plays the clip from its start (restarting it when it plays already).
    void Play();
    /// Plays `clip` once at Volume() × `volumeScale`, over whatever else plays.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot.
    void Stop();
    /// Whether the channel's clip plays (one-shots do not count).
    bool IsPlaying() const;
    /// Length of the channel's clip in seconds; 0 without a clip.
    float ClipLength() const { return _clip ? _clip->Length() : 0.0f; }

    void Describe(nlohmann::json& out) const override;

protected:
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioBackend* Backend() const;
    float Effective(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void ApplyVolumes();
    void PruneOneShots();

    AudioClipPtr _clip;
    bool _loop = false;
    float _volume = 1.0f;
    bool _mute = false;
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace dusk
