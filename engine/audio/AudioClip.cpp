/*
 * Holds 16-bit samples under a process-wide serial, converts float samples to them and writes them
 * out as a WAV image. ToWav builds its 44-byte header field by field through the Put helpers, so
 * the order of those calls is the file layout.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace dusk {
namespace {

// Atomic because the preload thread and the game thread can both be making clips.
std::atomic<uint64_t> nextSerial{1};

// Lowest byte first: 44100 (0xAC44) is written as 44 AC 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// `tag` needs at least four characters; the terminator is not written.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

// A rate of zero or less becomes kSampleRate, so Length never divides by zero.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _sampleRate(sampleRate > 0 ? sampleRate : kSampleRate),
      _serial(nextSerial.fetch_add(1)) {}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name,
                                                      const std::vector<float>& samples,
                                                      int sampleRate) {
    std::vector<int16_t> pcm(samples.size());
    // Clamping before scaling keeps the result within int16_t: 1.0 gives 32767, 0.5 gives 16384
    // and -3.0 gives -32767.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return std::make_shared<const AudioClip>(std::move(name), std::move(pcm), sampleRate);
}

float AudioClip::Length() const {
    return static_cast<float>(static_cast<double>(_samples.size()) / _sampleRate);
}

std::vector<uint8_t> AudioClip::ToWav() const {
    const uint32_t dataBytes = static_cast<uint32_t>(_samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, static_cast<uint32_t>(_sampleRate));
    // Bytes per second: one channel of 2-byte samples.
    PutU32(out, static_cast<uint32_t>(_sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // WAVE is little-endian, like every machine we build for.
    for (int16_t s : _samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace dusk
