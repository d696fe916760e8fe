#pragma once
// A clip of sound: mono 16-bit PCM at a fixed sample rate, immutable once made.
// Clips are shared (std::shared_ptr<const AudioClip>) between the clip library,
// the channels that play them and the backend that caches device copies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dusk {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kSampleRate);
    /// A clip from float samples in [-1, 1]; louder samples are clipped.
    static std::shared_ptr<const AudioClip> FromFloat(std::string name,
                                                      const std::vector<float>& samples,
                                                      int sampleRate = kSampleRate);

    const std::string& Name() const { return _name; }
    const std::vector<int16_t>& Samples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }
    /// Length in seconds.
    float Length() const;
    /// Unique for the life of the process; backends key their device copies by it.
    uint64_t Serial() const { return _serial; }
    /// The clip as a RIFF/WAVE file image, for backends that decode files.
    std::vector<uint8_t> ToWav() const;

private:
    std::string _name;
    std::vector<int16_t> _samples;
    int _sampleRate;
    uint64_t _serial;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace dusk
