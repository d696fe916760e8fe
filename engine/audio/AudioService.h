#pragma once
// The World's sound: one backend and the clip library. AudioChannel components
// find it through World::GetService<AudioService>(); without it they keep their
// state but make no sound. Starting without a sound device is normal: Open
// falls back to NullAudio with one info line.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/WorldService.h"

namespace dusk {

class World;

class AudioService : public WorldService {
public:
    AudioService(World& world, std::unique_ptr<AudioBackend> backend, std::string soundsFolder);
    ~AudioService() override;

    /// The sound device (SDL_mixer), or NullAudio when `useDevice` is false or
    /// no device opens (one info line says which and why).
    static std::unique_ptr<AudioBackend> OpenBackend(bool useDevice);
    /// The service of the current World, or nullptr.
    static AudioService* Current();

    AudioBackend& Backend() { return *_backend; }
    ClipLibrary& Clips() { return _clips; }
    /// Shorthand for Clips().Get(id).
    AudioClipPtr Clip(const std::string& id) { return _clips.Get(id); }

    void OnPhase(FramePhase phase) override;

private:
    World& _world;
    std::unique_ptr<AudioBackend> _backend;
    ClipLibrary _clips;
    double _lastRealTime = 0.0;
};

}  // namespace dusk
