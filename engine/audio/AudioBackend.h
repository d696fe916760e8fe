#pragma once
// Where sound goes: a set of voices, each playing one clip once or in a loop.
// AudioChannel components sit on top; SdlMixerAudio plays through the sound
// device, NullAudio only keeps the books (headless runs, tests, no device).
// A new backend implements these few calls; see NullAudio for the smallest one.
#include <string>

#include "engine/audio/AudioClip.h"

namespace dusk {

/// Names one playing voice; 0 is never a valid voice.
using VoiceId = int;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A short name for logs and dumps ("sdl-mixer", "null").
    virtual std::string Name() const = 0;
    /// Starts `clip` on a free voice at `volume` (0–1); 0 when it cannot play.
    /// `channel` names the AudioChannel asking, for the books of NullAudio.
    virtual VoiceId Play(const AudioClipPtr& clip, float volume, bool loop,
                         const std::string& channel) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// False once the voice has ended (a one-shot past its end) or was stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    /// Called once per frame with the real frame time.
    virtual void Advance(double /*realSeconds*/) {}
};

}  // namespace dusk
