#pragma once
// Plays voices through SDL_mixer on the sound device. Every mixer channel is a
// voice; a clip is converted to a device copy (Mix_Chunk) the first time it
// plays and kept until the backend goes.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace dusk {

class SdlMixerAudio : public AudioBackend {
public:
    /// Opens the sound device; nullptr (and the reason in `error`) when there is none.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;

    std::string Name() const override { return "sdl-mixer"; }
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop,
                 const std::string& channel) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

private:
    SdlMixerAudio() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// The mixer channel of a voice still on it, or -1.
    int ChannelOf(VoiceId voice) const;

    std::unordered_map<uint64_t, Mix_Chunk*> _chunks;  // by AudioClip::Serial
    std::vector<VoiceId> _voiceOnChannel;
    VoiceId _next = 1;
};

}  // namespace dusk
