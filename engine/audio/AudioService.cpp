/*
 * Owns the World's audio backend and clip library, picks the backend at start and moves its clock
 * on once per frame. OpenBackend's result is meant for the constructor, which replaces a null
 * backend with NullAudio so that Backend() can return a reference.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/NullAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace dusk {

AudioService::AudioService(World& world, std::unique_ptr<AudioBackend> backend,
                           std::string soundsFolder)
    : _world(world),
      _backend(backend ? std::move(backend) : std::make_unique<NullAudio>()),
      _clips(std::move(soundsFolder)) {}

AudioService::~AudioService() = default;

std::unique_ptr<AudioBackend> AudioService::OpenBackend(bool useDevice) {
    if (!useDevice) {
        Log::Info("Audio", "sound off: no audio device opened");
        return std::make_unique<NullAudio>();
    }
    std::string error;
    if (auto device = SdlMixerAudio::Open(error)) return device;
    Log::Info("Audio", "no audio device ({}); playing silently", error);
    return std::make_unique<NullAudio>();
}

AudioService* AudioService::Current() {
    return World::HasCurrent() ? World::Current().GetService<AudioService>() : nullptr;
}

void AudioService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::EndOfFrame) return;
    // The backend clock follows real time, uncapped, so clip ends match the device.
    double now = _world.GetTime().unscaledTime;
    // Advance takes a step, not a total: unscaled times of 10.00 and then 10.02 pass 0.02. The
    // first step counts from 0.
    _backend->Advance(now - _lastRealTime);
    _lastRealTime = now;
}

}  // namespace dusk
