/*
 * Plays clips on mixer channels and hands out voice ids. Ids keep increasing while channels are
 * reused, so _voiceOnChannel, indexed by channel, holds the id last started on each one, and
 * ChannelOf searches it to turn an id back into a channel. An id whose channel has gone to a newer
 * voice is not found, so late calls to SetVolume or Stop leave the newer sound alone.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace dusk {
namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaximumChannels = 128;

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // Undo the subsystem start here, since no object exists yet whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerAudio> audio(new SdlMixerAudio());
    audio->_voiceOnChannel.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    return audio;
}

SdlMixerAudio::~SdlMixerAudio() {
    // Playback stops before the chunks are freed, as channels may still be reading them.
    Mix_HaltChannel(-1);
    for (auto& [serial, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const AudioClip& clip) {
    if (auto it = _chunks.find(clip.Serial()); it != _chunks.end()) return it->second;
    // Handing SDL a WAVE image lets it convert to whatever format the device took.
    std::vector<uint8_t> wav = clip.ToWav();
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Warning("Audio", "clip \"{}\" cannot be played: {}", clip.Name(), Mix_GetError());
        return nullptr;
    }
    _chunks[clip.Serial()] = chunk;
    return chunk;
}

VoiceId SdlMixerAudio::Play(const AudioClipPtr& clip, float volume, bool loop, const std::string&) {
    if (!clip || clip->Samples().empty()) return 0;
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // Grow only when no channel is free: from 32 to 64, then 128, after which the new sound is
    // dropped.
    if (channel < 0 && static_cast<int>(_voiceOnChannel.size()) < kMaximumChannels) {
        int count = Mix_AllocateChannels(static_cast<int>(_voiceOnChannel.size()) * 2);
        _voiceOnChannel.resize(static_cast<size_t>(count), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Debug("Audio", "no free voice for \"{}\"", clip->Name());
        return 0;
    }
    // A mixer channel keeps the volume of its previous voice, so each start sets it.
    Mix_Volume(channel, MixVolume(volume));
    VoiceId id = _next++;
    _voiceOnChannel[static_cast<size_t>(channel)] = id;
    return id;
}

int SdlMixerAudio::ChannelOf(VoiceId voice) const {
    // 0 marks a channel without a voice, so searching for it could find one.
    if (voice <= 0) return -1;
    auto it = std::find(_voiceOnChannel.begin(), _voiceOnChannel.end(), voice);
    return it == _voiceOnChannel.end() ? -1 : static_cast<int>(it - _voiceOnChannel.begin());
}

void SdlMixerAudio::SetVolume(VoiceId voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0 && Mix_Playing(ch)) Mix_Volume(ch, MixVolume(volume));
}

void SdlMixerAudio::Stop(VoiceId voice) {
    if (int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        _voiceOnChannel[static_cast<size_t>(ch)] = 0;
    }
}

bool SdlMixerAudio::IsPlaying(VoiceId voice) const {
    int ch = ChannelOf(voice);
    // The id stays on its channel after the sound ends, so finding it is not enough.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

}  // namespace dusk
