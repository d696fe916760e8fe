/*
 * Simulates playback by timestamps: Play stores each voice with the clock's current value, and
 * Alive later compares the elapsed time with the clip's length. Time passes only through Advance,
 * so without it a one-shot does not end by itself.
 */
#include "engine/audio/NullAudio.h"

#include <algorithm>

namespace dusk {

VoiceId NullAudio::Play(const AudioClipPtr& clip, float volume, bool loop,
                        const std::string& channel) {
    if (!clip) return 0;
    // Finished voices linger in the map until a later Play or Stop, so the queries below must test
    // Alive themselves.
    std::erase_if(_voices, [this](const auto& kv) { return !Alive(kv.second); });
    // Dropping 2048 records at once spares shifting the whole vector on each play.
    if (_plays.size() >= kKeptPlays)
        _plays.erase(_plays.begin(), _plays.begin() + static_cast<ptrdiff_t>(kKeptPlays / 2));
    _plays.push_back({channel, clip->Name(), volume, loop, _clock});
    VoiceId id = _next++;
    _voices[id] = {clip, volume, loop, _clock};
    return id;
}

void NullAudio::SetVolume(VoiceId voice, float volume) {
    if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
}

void NullAudio::Stop(VoiceId voice) {
    _voices.erase(voice);
}

bool NullAudio::Alive(const Voice& v) const {
    // A voice lives for its clip's length; half a microsecond of slack so that
    // a float frame time summed to the clip's length counts as the end.
    return v.loop || _clock - v.start < static_cast<double>(v.clip->Length()) - 5e-7;
}

bool NullAudio::IsPlaying(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it != _voices.end() && Alive(it->second);
}

void NullAudio::Advance(double realSeconds) {
    // Negative times count as zero, so the clock does not run backwards.
    _clock += std::max(0.0, realSeconds);
}

float NullAudio::VoiceVolume(VoiceId voice) const {
    return IsPlaying(voice) ? _voices.at(voice).volume : -1.0f;
}

int NullAudio::PlayingCount() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [this](const auto& kv) { return Alive(kv.second); }));
}

}  // namespace dusk
