#pragma once
// A resonant state-variable filter (low-, high- or band-pass) whose cut-off may
// sweep over a tone and wobble with a slow oscillator. It stays stable while the
// cut-off moves, which a plain biquad does not.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace dusk {

enum class FilterType { None, LowPass, HighPass, BandPass };

struct FilterSpec {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;   ///< Hz at the start
    float cutoffEnd = -1.0f;  ///< Hz at the end of the tone; < 0 = no sweep
    float q = 0.707f;         ///< resonance; 0.707 is flat, higher rings at the cut-off
    float lfoDepth = 0.0f;    ///< octaves the cut-off wobbles up and down
    float lfoRate = 0.0f;     ///< Hz of that wobble

    /// Reads {"type": "lowpass"|"highpass"|"bandpass", "cutoff", "cutoffEnd", "q",
    /// "lfoDepth", "lfoRate"}; odd values are clamped, the first problem to `warning`.
    void Read(const nlohmann::json& json, std::string& warning);
    /// Multiplies the cut-offs by `factor` (a sound played higher or lower).
    void Scale(float factor);
};

class StateVariableFilter {
public:
    /// Samples between retunings of a moving cut-off: finer than the ear follows a sweep.
    static constexpr int kRetuneEvery = 16;

    StateVariableFilter(const FilterSpec& shape, int sampleRate);

    /// Filters one sample; `progress` (0–1) places it on the sweep, `t` seconds on the wobble.
    float Process(float in, double progress, double t);

private:
    void Tune(double progress, double t);

    FilterSpec _spec;
    double _sampleRate;
    double _a1 = 0, _a2 = 0, _a3 = 0, _k = 1;
    double _ic1 = 0, _ic2 = 0;
    bool _moves = false;  // a fixed cut-off is tuned once, not every few samples
    int _untilRetune = kRetuneEvery;
};

}  // namespace dusk
