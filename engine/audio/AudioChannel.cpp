/*
 * Plays a channel's clip and its one-shots by holding backend voice ids and passing each call on
 * to the World's AudioService. The backend is looked up on every call, so without a service the
 * setters still store their values while nothing sounds. Volume and mute meet in Effective, which
 * both starting and adjusting voices use.
 */
#include "engine/audio/AudioChannel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioService.h"
#include "engine/core/World.h"

namespace dusk {

AudioBackend* AudioChannel::Backend() const {
    auto* service = GetWorld().GetService<AudioService>();
    return service ? &service->Backend() : nullptr;
}

// Setting the same clip again returns early and leaves it playing; a new clip waits for Play.
void AudioChannel::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    if (AudioBackend* b = Backend(); b && _voice) b->Stop(_voice);
    _voice = 0;
    _clip = std::move(clip);
}

void AudioChannel::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolumes();
}

void AudioChannel::SetMute(bool mute) {
    if (_mute == mute) return;
    _mute = mute;
    ApplyVolumes();
}

void AudioChannel::ApplyVolumes() {
    AudioBackend* b = Backend();
    if (!b) return;
    // Ended one-shots go first, so only voices still playing get a volume. At volume 0.5, a
    // one-shot of scale 0.8 gets 0.4, or 0 while muted.
    PruneOneShots();
    if (_voice) b->SetVolume(_voice, Effective(1.0f));
    for (const OneShot& s : _oneShots) b->SetVolume(s.voice, Effective(s.scale));
}

void AudioChannel::PruneOneShots() {
    AudioBackend* b = Backend();
    std::erase_if(_oneShots, [b](const OneShot& s) { return !b || !b->IsPlaying(s.voice); });
}

void AudioChannel::Play() {
    AudioBackend* b = Backend();
    if (!b || !_clip || !IsActiveAndEnabled()) return;
    if (_voice) b->Stop(_voice);
    // A refused start stores 0, which reads as not playing.
    _voice = b->Play(_clip, Effective(1.0f), _loop, GetGameObject().Name());
}

void AudioChannel::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioBackend* b = Backend();
    if (!b || !clip || !IsActiveAndEnabled()) return;
    PruneOneShots();
    float scale = std::max(0.0f, volumeScale);
    // The scale is kept rather than the product, so later volume or mute changes can recompute it.
    if (VoiceId v = b->Play(clip, std::min(1.0f, Effective(scale)), false, GetGameObject().Name()))
        _oneShots.push_back({v, scale});
}

void AudioChannel::Stop() {
    if (AudioBackend* b = Backend()) {
        if (_voice) b->Stop(_voice);
        for (const OneShot& s : _oneShots) b->Stop(s.voice);
    }
    _voice = 0;
    _oneShots.clear();
}

bool AudioChannel::IsPlaying() const {
    AudioBackend* b = Backend();
    // _voice stays set after a clip runs out, so the backend has to be asked.
    return b && _voice && b->IsPlaying(_voice);
}

void AudioChannel::OnDisable() {
    Stop();
}

void AudioChannel::Describe(nlohmann::json& out) const {
    Component::Describe(out);
    out["clip"] = _clip ? _clip->Name() : "";
    out["volume"] = _volume;
    out["loop"] = _loop;
    out["mute"] = _mute;
    out["playing"] = IsPlaying();
}

}  // namespace dusk
