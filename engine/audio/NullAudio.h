#pragma once
// A backend without a device: it records the recent plays and keeps a clock of its
// own (advanced by the frame), so a one-shot stops "playing" after its length
// exactly as it would on a device, and headless runs stay repeatable.
#include <cstddef>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace dusk {

class NullAudio : public AudioBackend {
public:
    /// One call of Play, as the backend saw it.
    struct PlayRecord {
        std::string channel;
        std::string clip;
        float volume = 0.0f;  ///< the voice's volume when it started (0 when muted)
        bool loop = false;
        double time = 0.0;  ///< the backend clock at the start
    };

    std::string Name() const override { return "null"; }
    VoiceId Play(const AudioClipPtr& clip, float volume, bool loop,
                 const std::string& channel) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Advance(double realSeconds) override;

    /// Plays kept at most; at the limit the older half goes. A long headless run plays a
    /// shot sound for every tower shot, and the records would grow with the run.
    static constexpr size_t kKeptPlays = 4096;

    /// The recent plays, oldest first: every play while fewer than kKeptPlays were made.
    const std::vector<PlayRecord>& Plays() const { return _plays; }
    void ClearPlays() { _plays.clear(); }
    /// The current volume of a voice that is still playing, else -1.
    float VoiceVolume(VoiceId voice) const;
    /// How many voices are playing now.
    int PlayingCount() const;

private:
    struct Voice {
        AudioClipPtr clip;
        float volume;
        bool loop;
        double start;
    };
    bool Alive(const Voice& v) const;

    std::vector<PlayRecord> _plays;
    std::map<VoiceId, Voice> _voices;
    VoiceId _next = 1;
    double _clock = 0.0;
};

}  // namespace dusk
